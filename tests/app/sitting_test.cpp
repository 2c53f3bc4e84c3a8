// Whole plays in one process, through the buttons a player taps: what happens between levels
// (RETRY, NEXT), the completion screen's reward ad that wins a third ticket, the daily bonus
// claimed through its ad, and a sitting over every shipped level.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/playthrough.h"
#include "economy/admob.h"
#include "economy/daily_bonus_manager.h"
#include "economy/ticket_event_manager.h"
#include "tests/app/sitting_world.h"

namespace cf {
namespace {

using sitting_test::SittingWorld;

// The first draw of a fresh generator seeded with the result lies in [lo, hi] of 0 to n - 1.
uint64_t SeedDrawing(int n, int lo, int hi) {
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    Random r(seed);
    const int v = r.Range(0, n);
    if (v >= lo && v <= hi) return seed;
  }
  ADD_FAILURE() << "no seed draws " << lo << ".." << hi;
  return 1;
}

// The player starts the known shot, sees the first dominos go, and presses the game screen's
// RETRY: the rebuilt field must wait for its shot, and the known shot must win it.
TEST(Sitting, RetryDuringAPlayThenTheKnownShotWins) {
  SittingWorld w(1);
  GameManager& g = w.game();
  w.Shoot(w.ShotFor(1));
  ASSERT_TRUE(w.FramesUntil([&] { return g.playCompleteCount >= 1; }, 5));
  w.Seconds(0.3);  // the ball lies at rest where the first domino stood
  ASSERT_TRUE(w.Tap(w.screens().gameUi->GetChild(0)));
  w.Seconds(0.5);
  EXPECT_EQ(g.playCompleteCount, 0) << "no domino of the rebuilt field falls before the shot";
  EXPECT_FALSE(g.gamePlayChk);
  w.Shoot(w.ShotFor(1));
  EXPECT_TRUE(w.PlayEndsComplete());
  EXPECT_EQ(g.saveLevel, 2);
}

// After NEXT the field of the next level is built while the last play's ball still lies where
// the last first domino stood; the next level's known shot must still win it.
TEST(Sitting, NextThenTheNextLevelsKnownShotWins) {
  for (int level : {2, 3, 9}) {
    SCOPED_TRACE(level);
    SittingWorld w(level);
    GameManager& g = w.game();
    w.Shoot(w.ShotFor(level));
    ASSERT_TRUE(w.PlayEndsComplete());
    ASSERT_TRUE(w.Tap(w.screens().gameCompleteUi->GetChild(2)));
    ASSERT_TRUE(w.FramesUntil([&] { return SittingWorld::Shown(w.screens().lobbyUi.Get()); }, 10));
    w.ClaimTheDailyBonus();  // on the way to level 4
    w.Seconds(0.5);
    EXPECT_EQ(g.playCompleteCount, 0) << "no domino of level " << level + 1 << " falls before its shot";
    w.Shoot(w.ShotFor(level + 1));
    EXPECT_TRUE(w.PlayEndsComplete());
    EXPECT_EQ(g.saveLevel, level + 2);
  }
}

// Two tickets held; the completion screen's reward ad draws the third: the ticket board opens,
// and when it closes the game goes on to the next level without paying the level again.
TEST(Sitting, ATicketWonFromTheCompletionAdCompletesTheLevelOnce) {
  SittingWorld w(1);
  GameManager& g = w.game();
  g.userTicket = 1;
  w.Shoot(w.ShotFor(1));
  ASSERT_TRUE(w.PlayEndsComplete());
  ASSERT_EQ(g.saveLevel, 2);
  ASSERT_EQ(w.Count("complete"), 1);
  const int paid = g.userDia();
  Admob& ads = *w.engine->FindObjectOfType<Admob>();
  ASSERT_TRUE(w.FramesUntil([&] { return ads.videoRewardAd->IsLoaded(); }));
  // The draw at the press: 610 to 749 is a ticket on this path.
  w.engine->random().Seed(SeedDrawing(1000, 610, 749));
  ASSERT_TRUE(w.Tap(w.screens().gameCompleteUi->GetChild(4)));
  ASSERT_EQ(ads.rewardItemType, "ticket");
  ASSERT_TRUE(w.FramesUntil([&] { return SittingWorld::Shown(ads.rewardedUi.Get()); }, 10));
  ASSERT_TRUE(w.Tap(ads.rewardedUi->GetChild(4)));
  ASSERT_TRUE(g.ticketEvent->activeSelf()) << "three tickets held open the board";
  auto& board = *g.ticketEvent->GetComponent<TicketEventManager>();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w.Tap(board.buttonRoot->GetChild(i)));
  const int prizes = g.userDia() - paid;
  ASSERT_TRUE(w.Tap(board.ticketFixUi->GetChild(9)));
  ASSERT_TRUE(w.FramesUntil([&] { return SittingWorld::Shown(w.screens().lobbyUi.Get()); }, 5));
  EXPECT_EQ(g.saveLevel, 2) << "no level is skipped";
  EXPECT_EQ(w.Count("complete"), 1) << "the level is paid once";
  EXPECT_EQ(g.userDia(), paid + prizes);
  EXPECT_FALSE(SittingWorld::Shown(w.screens().gameCompleteUi.Get()))
      << "the completion is not offered again";
  EXPECT_EQ(g.userTicket, -1);
  // And the next level plays as usual (once the rate prompt that a ball prize brings is put off).
  if (SittingWorld::Shown(w.screens().ratePopUi.Get())) {
    ASSERT_TRUE(w.Tap(w.screens().ratePopUi->FindChild("LaterButton")));
  }
  w.Shoot(w.ShotFor(2));
  EXPECT_TRUE(w.PlayEndsComplete());
  EXPECT_EQ(g.saveLevel, 3);
}

// The calendar opens on the way to level 4; claimed through its ad, the lobby comes back whole.
TEST(Sitting, TheDailyBonusClaimedThroughItsAdLeavesTheTopBarShown) {
  SittingWorld w(3);
  GameManager& g = w.game();
  Admob& ads = *w.engine->FindObjectOfType<Admob>();
  w.Shoot(w.ShotFor(3));
  ASSERT_TRUE(w.PlayEndsComplete());
  ASSERT_TRUE(w.FramesUntil([&] { return ads.videoRewardAd->IsLoaded(); }));
  ASSERT_TRUE(w.Tap(w.screens().gameCompleteUi->GetChild(2)));
  Object& calendar = g.DailyBonusManager->object();
  ASSERT_TRUE(SittingWorld::Shown(calendar.GetChild(0))) << "level 4 opens the daily bonus";
  Object* topBar = w.screens().publicUi->GetChild(0);
  Object* tickets = w.screens().publicUi->GetChild(9);
  ASSERT_FALSE(SittingWorld::Shown(topBar));
  ASSERT_TRUE(w.Tap(calendar.GetChild(0)->GetChild(5)));
  ASSERT_TRUE(w.FramesUntil([&] { return SittingWorld::Shown(ads.rewardedUi.Get()); }, 10));
  ASSERT_TRUE(w.Tap(ads.rewardedUi->GetChild(4)));
  EXPECT_FALSE(SittingWorld::Shown(&calendar));
  EXPECT_TRUE(SittingWorld::Shown(topBar));
  EXPECT_TRUE(SittingWorld::Shown(tickets));
  EXPECT_TRUE(SittingWorld::Shown(w.screens().remainderUi.Get()));
}

// Every shipped level in one sitting, as the playthrough plays it.
TEST(Sitting, ThePlaythroughWinsEveryShippedLevel) {
  int last = 0;
  while (std::filesystem::exists(std::filesystem::path(CHAINFALL_RESOURCES_DIR) / "Data" /
                                 ("Level_" + std::to_string(last + 1) + ".json")))
    ++last;
  ASSERT_GE(last, 10);
  SittingWorld w(1);
  auto& sitting = w.engine->AddModule<Playthrough>(1, last, w.shots);
  ASSERT_TRUE(w.FramesUntil([&] { return sitting.finished(); }, 60.0 * last));
  for (const std::string& line : sitting.lines()) SCOPED_TRACE(line);
  EXPECT_EQ(sitting.failures(), 0) << ::testing::PrintToString(sitting.lines());
  EXPECT_EQ(static_cast<int>(sitting.lines().size()), last);
  EXPECT_EQ(w.game().saveLevel, last + 1);
  for (const std::string& line : sitting.lines()) EXPECT_NE(line.find("complete"), std::string::npos) << line;
}

}  // namespace
}  // namespace cf
