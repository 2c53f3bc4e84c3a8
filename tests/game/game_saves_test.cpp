// The controller with real save files: the start sequence loads the save and logs the login, the
// pause handler saves, the quit handler saves and logs the quit unless the ticket event is open.
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/files.h"
#include "engine/ui/graphics.h"
#include "game/level_file.h"
#include "persistence/save_data_controller.h"
#include "tests/game/game_world.h"

namespace cf {
namespace {

using namespace testing_support;

std::uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

struct GameSaves : ::testing::Test {
  std::filesystem::path Save() const { return data.path / "ad" / "ad_js.json"; }
  std::filesystem::path GainLog() const { return data.path / "other" / "promo.json"; }
  std::unique_ptr<GameWorld> Run() {
    auto world = std::make_unique<GameWorld>(false, std::filesystem::path{}, data.path);
    for (int n : {1, 7}) world->WriteLevel(n, DominoRow(n == 7 ? 7 : 3));
    world->Start();
    return world;
  }
  TempDir data;
};

TEST_F(GameSaves, FirstStartSavesAndLogsTheLogin) {
  auto world = Run();
  EXPECT_GT(SizeOf(Save()), 0u);
  EXPECT_GT(SizeOf(GainLog()), 0u);
  EXPECT_EQ(world->game().saveLevel, 1);
  EXPECT_EQ(world->game().tempUserDia, 0) << "a first run shows no dia";
  EXPECT_EQ(world->game().userTicket, -1);
}

TEST_F(GameSaves, PauseSavesAndTheNextStartPlaysFromTheSave) {
  {
    auto world = Run();
    GameManager& g = world->game();
    g.saveLevel = 7;
    g.SetUserDia(345);
    g.userTicket = 1;
    g.ballIndex = 3;
    g.claimCount = 0;
    world->engine->SendApplicationPause(true);
  }
  GameManager::_instance.Reset();
  auto world = Run();
  GameManager& g = world->game();
  EXPECT_EQ(g.saveLevel, 7);
  EXPECT_EQ(g.userDia(), 345);
  EXPECT_EQ(g.tempUserDia, 345 + GameManager::changeNum);
  EXPECT_EQ(g.userTicket, 1);
  EXPECT_EQ(g.ballIndex, 3);
  EXPECT_EQ(g.dominoObject.size(), 7u) << "the saved level is the one built";
  EXPECT_EQ(g.tempBall->name, "Ball_Common03");
  EXPECT_EQ(g.DiaText->text, std::to_string(345 + GameManager::changeNum));
}

// What the game's additions can reach, its next start reads back.
TEST_F(GameSaves, TheHighestLevelAndTheFullestBalanceSurviveASaveAndTheNextStart) {
  constexpr int kTop = std::numeric_limits<int>::max();
  {
    auto world = Run();
    GameManager& g = world->game();
    g.saveLevel = kHighestLevel;
    g.SetUserDia(kTop - GameManager::changeNum - 3);
    g.Complete();  // pays 20 and would go on to the next level
    world->engine->SendApplicationPause(true);
  }
  GameManager::_instance.Reset();
  auto world = Run();
  EXPECT_EQ(world->game().saveLevel, kHighestLevel);
  EXPECT_EQ(world->game().tempUserDia, kTop);
  for (const LogLine& line : world->engine->log().Lines())
    EXPECT_EQ(line.text.find("could not be read back"), std::string::npos) << line.text;
}

// A level that wrapped round to a negative number once built an empty level at every start.
TEST_F(GameSaves, ASavedLevelTheGameCannotReachStartsAtLevelOneWithTheSaveSetAside) {
  { Run(); }
  GameManager::_instance.Reset();
  const std::string json =
      R"({"saveDatasObj":[{"saveDate":"2021/05/03 03:04:05","level":-2147483647,)"
      R"("dia":-318264,"ticket":-1,"domino":[0],"commonBall":[0],"uniqueBall":[],)"
      R"("notHaveCommonBall":[1],"dailyBonusCounter":0,"gainDates":[],"rewardCounter":0,)"
      R"("ticketEventCounter":0,"music":true,"sound":true,"haptic":true,)"
      R"("currentBallIndex":0,"currentDominoIndex":0}]})";
  ASSERT_TRUE(WriteFileAtomic(Save(), SaveDataController::Encrypt(json, "test-key-one-16")));
  std::filesystem::remove(Save().string() + ".bak");
  auto world = Run();
  EXPECT_EQ(world->game().saveLevel, 1);
  EXPECT_EQ(world->game().dominoObject.size(), 3u) << "level 1 is built";
  EXPECT_EQ(world->engine->log().Count("the level -2147483647 lies outside 1 to 1000000"), 1);
}

TEST_F(GameSaves, QuitWritesNothingWhileTheTicketEventIsOpen) {
  auto world = Run();
  GameManager& g = world->game();
  g.saveLevel = 5;
  // The board saves the game itself when it opens.
  g.ticketEvent->SetActive(true);
  const auto saveBefore = ReadWholeFile(Save());
  const auto logBefore = SizeOf(GainLog());
  world->engine->SendApplicationQuit();
  EXPECT_EQ(ReadWholeFile(Save()), saveBefore);
  EXPECT_EQ(SizeOf(GainLog()), logBefore);

  g.ticketEvent->SetActive(false);
  g.saveLevel = 6;
  world->engine->SendApplicationQuit();
  EXPECT_NE(ReadWholeFile(Save()), saveBefore);
  EXPECT_GT(SizeOf(GainLog()), logBefore);
}

}  // namespace
}  // namespace cf
