// The level files shipped in resources/Data: each loads without a fault, holds dominos, and is
// winnable: the ball sent at the first domino brings every domino down.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "tests/game/game_world.h"

namespace cf {
namespace {

using namespace testing_support;

class LevelShipped : public ::testing::TestWithParam<int> {};

TEST_P(LevelShipped, LoadsCleanlyAndOneShotBringsEveryDominoDown) {
  const int level = GetParam();
  GameManager::startLevel = level;
  GameWorld world(true, CHAINFALL_RESOURCES_DIR);
  GameManager::startLevel = 0;
  GameManager& g = world.game();
  ASSERT_EQ(world.built.size(), 1u);
  EXPECT_EQ(world.built[0].file, "Level_" + std::to_string(level));
  for (auto& line : world.engine->log().Lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
  ASSERT_GT(g.dominoObject.size(), 0u);

  // The shot: the ball rolls straight at the first domino of the file.
  Object* ball = g.tempBall.Get();
  ASSERT_TRUE(ball);
  Vec3 aim = g.dominoObject[0]->transform().position() - ball->transform().position();
  aim.y = 0;
  ball->GetComponent<Rigidbody>()->SetVelocity(Normalized(aim) * 9.0f);
  world.Frame(60 * 8);

  int standing = 0;
  for (auto& d : g.dominoObject) {
    ASSERT_TRUE(d);
    if (d->transform().up().y > 0.96f) ++standing;
  }
  EXPECT_EQ(standing, 0) << "of " << g.dominoObject.size() << " dominos in level " << level;
  // And the game saw it so: every domino counted, the play complete.
  EXPECT_EQ(g.playCompleteCount, static_cast<int>(g.dominoObject.size()));
  EXPECT_TRUE(g.gameCompleteChk);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelShipped, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace cf
