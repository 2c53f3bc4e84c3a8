// The game controller: its start sequence, the dia balance, the play reset and rebuilds, the play
// timer, the ticket icons and the dia counter.
#include <gtest/gtest.h>

#include <limits>

#include "economy/daily_bonus_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui.h"
#include "game/ball_list.h"
#include "shell/ui_manager.h"
#include "shell/vibration.h"
#include "tests/game/game_world.h"

namespace cf {
namespace {

using namespace testing_support;
using Access = GameManagerTestAccess;

// Two forms of one balance: userDia() is the stored amount, tempUserDia the shown one, always
// higher by changeNum. SetUserDia takes the stored amount, so 120 leaves tempUserDia at 120 +
// changeNum. The controller is a bare component here, since the scene plays no part in the sum.
TEST(GameDia, StoredFormIsOffsetByChangeNum) {
  GameWorld world(false);
  GameManager& g = world.engine->CreateObject("GameManager").AddComponent<GameManager>();
  // Checked when compiling: the offset has exactly six digits.
  static_assert(GameManager::changeNum >= 100000 && GameManager::changeNum <= 999999);
  g.SetUserDia(120);
  EXPECT_EQ(g.tempUserDia, 120 + GameManager::changeNum);
  EXPECT_EQ(g.userDia(), 120);
  g.SetUserDia(g.userDia() + 20);
  EXPECT_EQ(g.userDia(), 140);
  EXPECT_EQ(g.tempUserDia, 140 + GameManager::changeNum);
  g.SetUserDia(g.userDia() - 140);
  EXPECT_EQ(g.userDia(), 0);
  EXPECT_EQ(g.Shuffle(5), 5 + GameManager::changeNum);
}

// Starts at -changeNum as well, where the shown balance is 0, to prove that the step of 20 does
// not depend on where the balance stands.
TEST(GameDia, PlusTwentyRaisesTheShownBalanceByTwenty) {
  GameWorld world(false);
  GameManager& g = world.engine->CreateObject("GameManager").AddComponent<GameManager>();
  for (int start : {-GameManager::changeNum, 0, 7, 999999}) {
    g.SetUserDia(start);
    const int before = g.tempUserDia;
    g.SetUserDia(g.userDia() + 20);
    EXPECT_EQ(g.tempUserDia - before, 20) << start;
  }
}

// The limits apply to the shown balance, which stays between 0 and the largest int. In the first
// case the shown balance begins 5 below the top, so adding 20 would pass it by 15 and must stop
// there instead. In the last two, a debit at shown 0 and the smallest int both end at 0.
TEST(GameDia, TheBalanceStopsAtItsEndsInsteadOfWrapping) {
  GameWorld world(false);
  GameManager& g = world.engine->CreateObject("GameManager").AddComponent<GameManager>();
  constexpr int kTop = std::numeric_limits<int>::max();
  struct Case {
    int stored, added, shown;
  } cases[] = {{kTop - GameManager::changeNum - 5, 20, kTop},
               {kTop - GameManager::changeNum, 1500, kTop},
               {kTop, 0, kTop},
               {-GameManager::changeNum, -1, 0},
               {std::numeric_limits<int>::min(), 0, 0}};
  for (const Case& c : cases) {
    g.SetUserDia(c.stored);
    // The sum itself cannot overflow: userDia() is at most the largest int less changeNum, which
    // leaves at least 100000 of room, far more than the 1500 added.
    g.SetUserDia(g.userDia() + c.added);
    EXPECT_EQ(g.tempUserDia, c.shown) << c.stored << " + " << c.added;
    EXPECT_EQ(g.userDia(), c.shown - GameManager::changeNum);
  }
}

TEST(GameManager, InstanceFindsTheSceneControllerOrMakesOne) {
  GameWorld world(false);
  // The instance is static and outlives a single test's engine, so it is emptied first. Otherwise
  // Instance() could return a controller from earlier instead of making one.
  GameManager::_instance.Reset();
  GameManager& made = GameManager::Instance();
  EXPECT_EQ(made.object().name, "GameManager");
  EXPECT_EQ(&GameManager::Instance(), &made);
  world.engine->Destroy(&made.object());
  world.Frame();
  EXPECT_FALSE(GameManager::_instance);
  world.Start();
  GameManager& scene = GameManager::Instance();
  EXPECT_TRUE(scene.playerList) << "the scene's controller, with its references";
}

// The world is made without starting so that the level file exists before the first frame, in
// which the start sequence reads it.
TEST(GameManager, StartSequenceBuildsTheSavedLevelWithAFreshBall) {
  GameWorld world(false);
  auto records = DominoRow(4);
  records.push_back(Pickup(300, {1, 1, 0}));
  world.WriteLevel(1, records);
  world.Start();
  GameManager& g = world.game();
  EXPECT_EQ(g.dominoObject.size(), 4u);
  EXPECT_EQ(world.Active(g._diaObject()), 1);
  ASSERT_TRUE(g.tempBall);
  EXPECT_EQ(g.tempBall->tag, "Player");
  EXPECT_EQ(g.tempBall->layer, 11);
  EXPECT_EQ(g.tempBall->transform().position(), Vec3(0, 0.9f, -7.8f));
  EXPECT_FALSE(g.tempBall->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(g.engine().time().targetFrameRate, 60);
  // The controller has to live in the scene that survives loading, or the next scene load would
  // take it away.
  EXPECT_EQ(g.object().scene(), &g.engine().survivorScene());
  EXPECT_EQ(Access::dominoPrefab(g).size(), 12u);
  // Slot n must hold design n, with the number padded to two digits: slot 7 is DominoCommon007 and
  // slot 11 is DominoCommon011.
  for (int n = 0; n < 12; ++n) {
    ASSERT_TRUE(Access::dominoPrefab(g)[n]);
    EXPECT_EQ(Access::dominoPrefab(g)[n]->name,
              "DominoCommon0" + std::string(n < 10 ? "0" : "") + std::to_string(n));
  }
  EXPECT_EQ(g.LevelText->text, "LEVEL 1");
  EXPECT_EQ(g.gameOverCount, 5.0f);
  EXPECT_TRUE(g.obstacleEffect);
  EXPECT_FALSE(g.gamePlayChk);
  // The ball's start point on the screen: the camera sees it inside the picture, in front of it.
  EXPECT_GT(g.cameraPos.x, 0);
  EXPECT_LT(g.cameraPos.x, 540);
  EXPECT_GT(g.cameraPos.y, 0);
  EXPECT_LT(g.cameraPos.y, 960);
  EXPECT_GT(g.cameraPos.z, 0);
  // The listener was added before the start, so a single entry proves that the start sequence
  // builds the level once and not twice.
  ASSERT_EQ(world.built.size(), 1u);
  EXPECT_EQ(world.built[0].level, 1);
  EXPECT_EQ(world.built[0].file, "Level_1");
  EXPECT_EQ(world.built[0].dominos, 4);
  EXPECT_EQ(world.built[0].dia, 1);
}

// userTicket is the index of the last ticket held, so -1 means none and 1 means two. A saved 2,
// all three tickets, is brought down to 1, and the third icon stays empty.
TEST(GameManager, TicketIconsAtStart) {
  struct Case {
    int saved, held;
    std::vector<bool> filled;
  } cases[] = {{-1, -1, {false, false, false}},
               {0, 0, {true, false, false}},
               {1, 1, {true, true, false}},
               {2, 1, {true, true, false}}};
  GameWorld world;
  GameManager& g = world.game();
  for (auto& c : cases) {
    // Every icon is emptied before each case, so that a filled one can only come from this call.
    for (int k = 0; k < 3; ++k) Access::TicketIcon(g, k)->sprite = g.ticketImg2;
    g.userTicket = c.saved;
    Access::ShowHeldTickets(g);
    EXPECT_EQ(g.userTicket, c.held) << c.saved;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Access::TicketIcon(g, k)->sprite, c.filled[k] ? g.ticketImg1 : g.ticketImg2)
          << c.saved << " icon " << k;
  }
}

// The cases sit on both sides of each limit: 0 and 20 stay closed, 1 and 19 open.
TEST(GameManager, DailyBonusOpensForOneToNineteenClaimedDays) {
  struct Case {
    int claimCount;
    bool opens;
  } cases[] = {{0, false}, {1, true}, {19, true}, {20, false}};
  GameWorld world;
  GameManager& g = world.game();
  ASSERT_TRUE(g.DailyBonusManager);
  Object& calendar = g.DailyBonusManager->object();
  for (auto& c : cases) {
    // Closed again each time, or a case that opened the calendar would decide the next one.
    calendar.SetActive(false);
    g.claimCount = c.claimCount;
    Access::DailyBonusAtStart(g);
    EXPECT_EQ(calendar.activeSelf(), c.opens) << c.claimCount;
  }
}

// The level holds ten dominos, three dia, one ticket and one obstacle, so each count shows which
// list it came from.
TEST(GameManager, ReSettingTwoRebuildsTheLevelObjects) {
  GameWorld world(false);
  auto records = DominoRow(10);
  for (int i = 0; i < 3; ++i) records.push_back(Pickup(300, {-2.0f + 2 * i, 1, 3}));
  records.push_back(Pickup(400, {0, 1, 5}));
  records.push_back(Obstacle("Block_Small", {2, 0.9f, 0}));
  world.WriteLevel(1, records);
  world.Start();
  GameManager& g = world.game();
  // Values that neither a fresh start nor Init would leave, so that a rebuild which also reset the
  // play would be noticed.
  g.gamePlayChk = true;
  g.gameOverCount = 2.5f;
  g.playCompleteCount = 4;
  // Plain addresses, kept only to be compared. They must not be followed after the rebuild, when
  // the old dominos are destroyed.
  std::vector<Object*> before;
  for (auto& d : g.dominoObject) before.push_back(d.Get());

  g.ReSetting(2);
  EXPECT_EQ(Access::gameCompleteCount(g), 10);
  EXPECT_EQ(Access::playDiaCount(g), 3);
  EXPECT_EQ(g.dominoDestroyCount, 10);
  EXPECT_EQ(g.dominoObject.size(), 10u);
  EXPECT_EQ(g._ticketObject().size(), 1u);
  EXPECT_EQ(g._obstacleObject().size(), 1u);
  // The play itself is left alone.
  EXPECT_TRUE(g.gamePlayChk);
  EXPECT_EQ(g.gameOverCount, 2.5f);
  EXPECT_EQ(g.playCompleteCount, 4);
  world.Frame();
  for (Object* old : before)
    for (auto& d : g.dominoObject) EXPECT_NE(d.Get(), old);
  EXPECT_EQ(world.engine->FindAllWithTag("Domino").size(), 10u) << "the old dominos are gone";
}

// Common and unique balls share one index: 26 gives Ball_Unique02.
TEST(GameManager, ReSettingOneReplacesTheBallAndOtherTypesDoNothing) {
  GameWorld world;
  GameManager& g = world.game();
  // A Ref turns empty once its object is destroyed, which is how the test later sees that the old
  // ball is gone.
  Ref<Object> first = g.tempBall;
  g.ReSetting(0);
  g.ReSetting(3);
  EXPECT_EQ(g.tempBall.Get(), first.Get());
  g.ballIndex = 26;
  g.ReSetting(1);
  world.Frame();
  EXPECT_FALSE(first);
  ASSERT_TRUE(g.tempBall);
  EXPECT_EQ(g.tempBall->name, "Ball_Unique02");
  EXPECT_EQ(world.engine->FindAllWithTag("Player").size(), 1u);
}

// Valid indexes run from 0 to 32, so 33 is the first one past the end. The fallback also writes 0
// back to ballIndex, so the choice and the ball on the field agree.
TEST(GameManager, ABallOutsideTheTemplatesFallsBackToBallZero) {
  GameWorld world;
  GameManager& g = world.game();
  for (int bad : {-1, 33, 1000}) {
    world.engine->log().Clear();
    g.ballIndex = bad;
    Access::PlayerSetting(g);
    ASSERT_TRUE(g.tempBall);
    EXPECT_EQ(g.tempBall->name, "Ball_Common00");
    EXPECT_EQ(g.ballIndex, 0);
    EXPECT_EQ(world.engine->log().Count("chosen ball " + std::to_string(bad) +
                                        " is not among the 33 ball templates; ball 0 is used"),
              1);
  }
}

// Init clears what belongs to one play. The counts of plays and cleared levels and the dia balance
// outlast it, and the level label is written anew from saveLevel.
TEST(GameManager, PlayResetClearsThePlayAndKeepsTheBalances) {
  GameWorld world;
  GameManager& g = world.game();
  g.gameOverChk = g.gameCompleteChk = g.gamePlayChk = true;
  g.obstacleEffect = false;
  g.gameOverCount = 0.2f;
  g.playCompleteCount = 3;
  g.gameDiaCount = 2;
  g.tempClaimTicket = 1;
  g.playcount = 4;
  g.levelClearCount = 2;
  g.SetUserDia(55);
  g.saveLevel = 12;
  g.Init();
  EXPECT_FALSE(g.gameOverChk || g.gameCompleteChk || g.gamePlayChk);
  EXPECT_TRUE(g.obstacleEffect);
  EXPECT_EQ(g.gameOverCount, 5.0f);
  EXPECT_EQ(g.playCompleteCount + g.gameDiaCount + g.tempClaimTicket + Access::gameCompleteCount(g) +
                Access::playDiaCount(g),
            0);
  EXPECT_TRUE(g.dominoObject.empty());
  EXPECT_EQ(g.playcount, 4);
  EXPECT_EQ(g.levelClearCount, 2);
  EXPECT_EQ(g.userDia(), 55);
  EXPECT_EQ(g.LevelText->text, "LEVEL 12");
}

// A lost play takes back what it collected: userTicket 2 less tempClaimTicket 2 leaves 0, so only
// the first icon stays filled.
TEST(GameManager, TimerRunsOnlyDuringAPlayAndALostPlayGivesBackItsTickets) {
  GameWorld world;
  GameManager& g = world.game();
  world.Frame(30);
  EXPECT_EQ(g.gameOverCount, 5.0f) << "no play, no timer";
  // Three tickets held, the last two of them collected in this play.
  g.userTicket = 2;
  g.tempClaimTicket = 2;
  for (int k = 0; k < 3; ++k) Access::TicketIcon(g, k)->sprite = g.ticketImg1;
  g.gamePlayChk = true;
  g.gameOverCount = 0.5f;
  // Half a second is 30 frames. After 29 about one frame is left, and the two that follow pass the
  // end even if rounding costs one.
  world.Frame(29);
  EXPECT_TRUE(g.gamePlayChk);
  EXPECT_EQ(g.userTicket, 2);
  world.Frame(2);
  EXPECT_FALSE(g.gamePlayChk);
  EXPECT_EQ(g.userTicket, 0);
  EXPECT_EQ(Access::TicketIcon(g, 0)->sprite, g.ticketImg1);
  EXPECT_EQ(Access::TicketIcon(g, 1)->sprite, g.ticketImg2);
  EXPECT_EQ(Access::TicketIcon(g, 2)->sprite, g.ticketImg2);
}

// The time left is shorter than one frame, so the timer runs out at once. A lost play would take
// userTicket from 1 to 0; gameCompleteChk is what prevents it.
TEST(GameManager, ACompletedPlayEndsItsTimerWithoutTakingTickets) {
  GameWorld world;
  GameManager& g = world.game();
  g.userTicket = 1;
  g.tempClaimTicket = 1;
  g.gameCompleteChk = true;
  g.gamePlayChk = true;
  g.gameOverCount = 0.01f;
  world.Frame(2);
  EXPECT_FALSE(g.gamePlayChk);
  EXPECT_EQ(g.userTicket, 1);
}

// The dia label over the frames of one animation.
struct Shown {
  // Both lists get one entry per frame, so the same index means the same frame.
  std::vector<std::string> texts;
  std::vector<int> sizes;
};

// The balance is set before the animation because the counter ends on the true balance, not on its
// own last step. The text "start" marks the frames in which the label has not been written yet.
Shown Animate(GameWorld& world, float from, float to, int frames) {
  GameManager& g = world.game();
  Text* size = g.uiManager->publicUi->GetChild(1)->GetChild(1)->GetComponent<Text>();
  size->fontSize = 42;
  g.SetUserDia(static_cast<int>(to) - GameManager::changeNum);  // the shown balance is now `to`
  g.DiaText->text = "start";
  // The target comes first and the starting value second.
  g.DiaTextUpdate(to, from);
  Shown shown;
  for (int i = 0; i < frames; ++i) {
    world.Frame();
    shown.texts.push_back(g.DiaText->text);
    shown.sizes.push_back(size->fontSize);
  }
  return shown;
}

// The wait of 0.3 s is 18 frames, of which 17 are checked to leave room for rounding. Counting for
// a second takes about 60 more, hence the limits of 55 and 62, and 120 frames are enough to see
// the end.
TEST(GameDia, CounterCountsUpForAboutASecondInTheLargeFont) {
  GameWorld world;
  Shown s = Animate(world, 120, 140, 120);
  // 0.3 s of waiting first: the label is untouched.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(s.texts[i], "start") << i;
  int counting = 0, large = 0;
  std::string previous = "120";
  for (size_t i = 0; i < s.texts.size(); ++i) {
    if (s.texts[i] == "start") continue;
    if (s.texts[i] != "140") {
      ++counting;
      // The number may stand still for some frames, as 20 steps are spread over about 60, but it
      // must not go back.
      EXPECT_GE(std::stoi(s.texts[i]), std::stoi(previous));
      EXPECT_LT(std::stoi(s.texts[i]), 140);
      previous = s.texts[i];
    }
    if (s.sizes[i] == 62) ++large;
  }
  EXPECT_GE(counting, 55);
  EXPECT_LE(counting, 62);
  EXPECT_GE(large, 55);
  EXPECT_EQ(s.texts.back(), "140");
  EXPECT_EQ(s.sizes.back(), 42);
}

// Only a gain enlarges the font, so the size must be 42 in every frame here.
TEST(GameDia, CounterCountsDownWithoutTouchingTheFont) {
  GameWorld world;
  Shown s = Animate(world, 140, 120, 120);
  // Without this the range checks would pass even if the label jumped straight to 120.
  bool sawBetween = false;
  for (size_t i = 0; i < s.texts.size(); ++i) {
    EXPECT_EQ(s.sizes[i], 42);
    if (s.texts[i] != "start" && s.texts[i] != "120") {
      sawBetween = true;
      // The last step may overshoot and show 119 for a frame before the true balance.
      EXPECT_GE(std::stoi(s.texts[i]), 119);
      EXPECT_LE(std::stoi(s.texts[i]), 140);
    }
  }
  EXPECT_TRUE(sawBetween);
  EXPECT_EQ(s.texts.back(), "120");
}

TEST(GameDia, CounterWithNoChangeShowsTheBalanceAfterTheWait) {
  GameWorld world;
  Shown s = Animate(world, 120, 120, 30);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(s.texts[i], "start") << i;
  // Entries 17 and 18 are left unchecked, because rounding decides in which of them the wait ends.
  for (int i = 19; i < 30; ++i) EXPECT_EQ(s.texts[i], "120") << i;
  for (int size : s.sizes) EXPECT_EQ(size, 42);
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

// The scene is loaded without a frame, which leaves a moment to prepare the toggle before the
// start sequence runs.
TEST(GameManager, SettingsTogglesShowTheSettingsWithoutRunningTheirHandlers) {
  for (bool vibrate : {false, true}) {
    Vibration::vibrateEnable = vibrate;
    testing_support::GameWorld world(false);
    world.WriteLevel(1, {});
    world.engine->LoadScene(content::kGameScene);
    auto* toggle = world.game().uiManager->settingsUi->GetChild(4)->GetComponent<Toggle>();
    // Set to the opposite of the setting, so the right state afterwards can only come from the
    // start sequence.
    toggle->SetIsOnWithoutNotify(!vibrate);
    int calls = 0;
    toggle->onValueChanged = [&](bool) { ++calls; };
    world.Frame();
    EXPECT_EQ(toggle->isOn(), vibrate);
    EXPECT_EQ(calls, 0);
  }
  // The setting is static and would otherwise carry over into later tests.
  Vibration::vibrateEnable = true;
}

}  // namespace
}  // namespace cf
