// The checks of the level tool on levels built as the game builds them: the placement of dia and
// tickets (a pickup it calls clear of the dominos stays untaken before the shot, one it finds
// touching a domino is taken by it), and dominos that do not stand still while the level waits.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/game_world.h"
#include "tools/pickup_check.h"
#include "tools/standing_check.h"

namespace cf {
namespace {

using namespace testing_support;

// A turn of a degrees about the vertical axis.
Quat Turn(float degrees) {
  const float half = glm::radians(degrees) / 2;
  return Quat(std::cos(half), 0, std::sin(half), 0);
}

struct Case {
  const char* what;
  MapData pickup;
  const char* fault;  // a part of the one fault line expected, or nullptr for none
};

MapData TurnedDomino(Vec3 pos, float degrees) {
  MapData d = Domino(pos);
  d.Rot = Turn(degrees);
  return d;
}

class LevelCheckPlacement : public ::testing::TestWithParam<Case> {};

TEST_P(LevelCheckPlacement, FindsWhatIsWrongWithThePickup) {
  const Case& c = GetParam();
  GameWorld world(false);
  // A straight domino in the middle, a turned one on the left, a large block on the right.
  world.WriteLevel(1, {Domino({0, 1.1f, 0}), TurnedDomino({-1.514f, 1.1f, 1.233f}, -51.6f),
                       Obstacle("Block_Large", {2.5f, 0.9f, 3}), c.pickup});
  world.Start();
  ASSERT_EQ(world.built.size(), 1u);
  ASSERT_EQ(world.built[0].dia + world.built[0].tickets, 1);
  const auto faults = PickupPlacementFaults(*world.engine);
  if (!c.fault) {
    EXPECT_TRUE(faults.empty()) << faults[0];
    return;
  }
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, LevelCheckPlacement,
    ::testing::Values(
        Case{"clear in front of the domino", Pickup(300, {0, 1.0f, -1.0f}), nullptr},
        Case{"clear in the fall of the turned domino", Pickup(300, {-2.14f, 1.0f, 1.73f}), nullptr},
        Case{"a ticket clear beside the block", Pickup(400, {2.5f, 1.0f, 4.5f}), nullptr},
        Case{"right at the fence, still inside", Pickup(300, {4.15f, 1.0f, -8.65f}), nullptr},
        Case{"in the straight domino", Pickup(300, {0.2f, 1.0f, 0.3f}),
             "overlaps or touches domino DominoCommon000 at (0, 1.1, 0)"},
        Case{"at the corner of the turned domino", Pickup(300, {-0.9f, 0.8f, 1.4f}),
             "overlaps or touches domino DominoCommon000 at (-1.514, 1.1, 1.233)"},
        Case{"a ticket in the block", Pickup(400, {2.9f, 1.0f, 3.5f}),
             "overlaps or touches obstacle Block_Large"},
        Case{"far beyond the far fence", Pickup(300, {1.379f, 0.8f, 57.796f}), "outside the field"},
        Case{"across the side fence", Pickup(300, {4.3f, 1.0f, 0}), "outside the field"},
        Case{"behind the near fence", Pickup(400, {0, 1.0f, -9.2f}), "outside the field"},
        Case{"sunk in the floor", Pickup(300, {0, 0.3f, -3}), "below the floor top"},
        Case{"above the ball's reach", Pickup(300, {0, 1.8f, -3}), "too high for the ball"}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

// The check agrees with the game: the dia it finds touching a domino is counted in the first
// frames, before any shot; the one it calls clear is not.
TEST(LevelCheck, ADiaFoundTouchingADominoIsTakenBeforeTheShot) {
  struct Play {
    Vec3 dia;
    bool fault;
  };
  for (const Play& p : {Play{{-0.9f, 0.8f, 1.4f}, true}, Play{{-2.14f, 1.0f, 1.73f}, false}}) {
    SCOPED_TRACE(p.dia.x);
    GameWorld world(false);
    world.WriteLevel(1, {TurnedDomino({-1.514f, 1.1f, 1.233f}, -51.6f), Pickup(300, p.dia)});
    world.Start();
    EXPECT_EQ(PickupPlacementFaults(*world.engine).size(), p.fault ? 1u : 0u);
    world.Frame(30);
    EXPECT_EQ(world.game().gameDiaCount > 0, p.fault);
  }
}

struct StandingCase {
  const char* what;
  MapData domino;
  const char* fault;  // the domino's place as the fault line names it, or nullptr for none
};

// A Block_Small sliding from x = 2 to x = 0.5 and back at z = 3 sweeps x from 0.1 to 2.4.
MapData SlidingBlock() {
  MapData block = Obstacle("Block_Small", {2, 0.9f, 3});
  block.moveType = true;
  block.target = Vec3(-1.5f, 0, 0);
  block.speed = 1;
  block.stopTime = 0.3f;
  return block;
}

class LevelCheckStanding : public ::testing::TestWithParam<StandingCase> {};

TEST_P(LevelCheckStanding, FindsDominosThatMoveBeforeTheShot) {
  const StandingCase& c = GetParam();
  GameWorld world(false);
  world.WriteLevel(1, {Domino({-2, 1.1f, -4}), c.domino, SlidingBlock()});
  world.Start();
  const auto faults = DominosDisturbedBeforeTheShot(*world.engine);
  if (!c.fault) {
    EXPECT_TRUE(faults.empty()) << faults[0];
    return;
  }
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find(std::string("at ") + c.fault + ": moves before the shot"), std::string::npos)
      << faults[0];
}

INSTANTIATE_TEST_SUITE_P(
    Dominos, LevelCheckStanding,
    ::testing::Values(StandingCase{"beside the block's path", Domino({1, 1.1f, 4}), nullptr},
                      StandingCase{"in the block's path", Domino({0.5f, 1.1f, 3}), "(0.5, 1.1, 3)"},
                      StandingCase{"just past the end of the block's path",
                                   TurnedDomino({-0.05f, 1.1f, 3}, 90), nullptr},
                      StandingCase{"in the air", Domino({0, 2.5f, -2}), "(0, 2.5, -2)"},
                      StandingCase{"leaning",
                                   [] {
                                     MapData d = Domino({0, 1.08f, -2});
                                     d.Rot = Quat(std::cos(glm::radians(10.0f)),
                                                  std::sin(glm::radians(10.0f)), 0, 0);
                                     return d;
                                   }(),
                                   "(0, 1.08, -2)"}),
    [](const ::testing::TestParamInfo<StandingCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

}  // namespace
}  // namespace cf
