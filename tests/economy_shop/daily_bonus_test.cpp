// The daily bonus calendar: when it opens (by the set clock and the last claim date), what a claim
// gives and records, the ball prize and its dia fallback, and the closing.
#include <algorithm>

#include "engine/core/random.h"
#include "tests/economy_shop/economy_world.h"

namespace cf::economy_test {
namespace {

// A game that has claimed `claimed` days, the last on `last`, started on `now`.
struct BonusWorld : EconomyWorld {
  // The base has already built the engine on `now` when Start() loads the game scene and runs one
  // frame, so a test sees the calendar as the start left it.
  BonusWorld(const std::filesystem::path& data, DateTime now) : EconomyWorld(data, now) { Start(); }

  // Changes the running game only; nothing is saved here. The date list gets claimed + 1 entries:
  // for claimed = 6 that is the first run entry, five fillers and lastStamp, seven in all. With
  // claimed = 0 lastStamp is ignored.
  void SetProgress(int claimed, const std::string& lastStamp) {
    game().claimCount = claimed;
    game().claimDate.assign(1, kFirstRunClaimDate);
    for (int i = 1; i < claimed; ++i) game().claimDate.push_back("2025/01/01 10:00:00");
    if (claimed > 0) game().claimDate.push_back(lastStamp);
  }
  // What the game controller does at level 4 or at start: the calendar object is switched on.
  void Open() {
    // The start may have left the calendar on, so it goes off first; the next call is then a real
    // switch from off to on.
    bonus().object().SetActive(false);
    bonus().object().SetActive(true);
  }
  bool Active() { return bonus().object().activeSelf(); }
  bool PanelShown() { return bonus().dailyBonus->activeSelf(); }
  Object* Slot(int i) { return bonus().slotRoot->GetChild(i); }
  // The seed after which the engine's next draw of 0..999 gives r.
  void NextDrawIs(int r) {
    // Tries each seed on a separate generator with the Range call that the claim is expected to
    // make, then gives the engine the seed that fits. Call it right before Claim(), since any draw
    // in between would use up the wanted value.
    for (uint64_t seed = 1; seed < 2000000; ++seed) {
      Random probe(seed);
      if (probe.Range(0, 1000) == r) {
        engine->random().Seed(seed);
        return;
      }
    }
    // FAIL() leaves only this helper, so the calling test still runs on after the failure is
    // recorded.
    FAIL() << "no seed draws " << r;
  }
};

// Stamps of "2026/03/13 10:00:00" in the tests below lie exactly one day before this, so they
// allow a claim.
const DateTime kNow{2026, 3, 14, 10, 0, 0};

TEST(DailyBonus, AFirstRunShowsNoCalendarAtStartAndDayOneWhenItIsSwitchedOn) {
  TempDir tmp;
  BonusWorld w(tmp.path, kNow);
  EXPECT_EQ(w.game().claimCount, 0);
  EXPECT_FALSE(w.Active());
  w.bonus().object().SetActive(true);
  ASSERT_TRUE(w.Active());
  ASSERT_TRUE(w.PanelShown());
  EXPECT_EQ(w.bonus().day->text, "DAY 1");
  EXPECT_EQ(w.bonus().dailyBonusSlots.size(), 20u);
  // Cover 2 marks today's slot and cover 0 a day still to come; cover 1, for claimed days, is
  // checked in the next test.
  EXPECT_EQ(EconomyWorld::Sprite(w.Slot(0)->GetChild(0)), w.bonus().slotCover[2]);
  EXPECT_EQ(EconomyWorld::Sprite(w.Slot(1)->GetChild(0)), w.bonus().slotCover[0]);
  for (int i = 0; i < 20; ++i) {
    // Labels count from 1 and slots from 0, so slot 19 must read DAY 20.
    EXPECT_EQ(w.Slot(i)->GetChild(3)->GetComponent<Text>()->text, "DAY " + std::to_string(i + 1));
    EXPECT_EQ(w.Slot(i)->GetChild(2)->GetComponent<Text>()->text, w.bonus().dailyBonusContents[i]);
  }
  // The shared top interface steps aside while the calendar shows.
  EXPECT_FALSE(w.ui().publicUi->GetChild(0)->activeSelf());
  EXPECT_FALSE(w.ui().publicUi->GetChild(9)->activeSelf());
}

// The date decides, not the hours passed: a claim at 23:59 opens again two minutes later, while
// one at 09:00 stays shut at 22:00 the same day. Stamps hold a 12-hour clock without a half-day
// mark, so 23:59 is written 11:59 and the hour cannot be relied on.
TEST(DailyBonus, OpensOnlyOnALaterCalendarDayThanTheLastClaim) {
  struct Case {
    const char* what;
    std::string last;
    DateTime now;
    bool opens;
  } cases[] = {
      {"same date, later hour", "2026/03/14 09:00:00", {2026, 3, 14, 22, 0, 0}, false},
      {"same date, the stamp's hour on the 12-hour clock",
       "2026/03/14 11:30:00",
       {2026, 3, 14, 23, 45, 0},
       false},
      {"23:59 claim, start at 00:01", "2026/03/13 11:59:00", {2026, 3, 14, 0, 1, 0}, true},
      {"next day", "2026/03/13 10:00:00", {2026, 3, 14, 10, 0, 0}, true},
      {"days missed", "2026/03/01 10:00:00", {2026, 3, 14, 10, 0, 0}, true},
      {"clock put back before the claim", "2026/03/20 10:00:00", {2026, 3, 14, 10, 0, 0}, false},
      {"first run entry", kFirstRunClaimDate, {2026, 3, 14, 10, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    BonusWorld w(tmp.path, c.now);
    // The count has to agree with the dates: the first run entry goes with no claims and expects
    // DAY 1, the others go with six and expect DAY 7 in slot 6.
    const int claimed = c.last == kFirstRunClaimDate ? 0 : 6;
    w.SetProgress(claimed, c.last);
    // Switched off beforehand, so finding it on afterwards proves that the refused opening brought
    // it back.
    w.ui().remainderUi->SetActive(false);
    w.Open();
    EXPECT_EQ(w.Active(), c.opens);
    EXPECT_EQ(w.bonus().dailyBonus->activeSelf(), c.opens);
    EXPECT_EQ(w.ui().remainderUi->activeSelf(), !c.opens);
    if (c.opens) {
      // A missed day is not skipped: today is the next unclaimed slot.
      EXPECT_EQ(w.bonus().day->text, "DAY " + std::to_string(claimed + 1));
      EXPECT_EQ(EconomyWorld::Sprite(w.Slot(claimed)->GetChild(0)), w.bonus().slotCover[2]);
      // Every slot before today's must show as claimed, by its cover and by the tint on its
      // picture. In the first run case the loop has nothing to check.
      for (int i = 0; i < claimed; ++i) {
        EXPECT_EQ(EconomyWorld::Sprite(w.Slot(i)->GetChild(0)), w.bonus().slotCover[1]);
        EXPECT_EQ(w.Slot(i)->GetChild(1)->GetComponent<Image>()->color, w.bonus().slotCoverColor);
      }
    }
  }
}

TEST(DailyBonus, NoClaimDateCountsAsNeverClaimedAndAnUnreadableOneOpensNothing) {
  TempDir tmp;
  BonusWorld w(tmp.path, kNow);
  w.game().claimCount = 3;
  // The count stays at 3 while the dates are gone: the calendar must open, and the day comes from
  // the count, hence DAY 4.
  w.game().claimDate.clear();
  w.Open();
  EXPECT_TRUE(w.PanelShown());
  EXPECT_EQ(w.bonus().day->text, "DAY 4");
  w.bonus().DailyBonusClose();
  // Only the last entry is unreadable; the readable one before it must not be used in its place.
  w.game().claimDate = {kFirstRunClaimDate, "yesterday-ish"};
  // Cleared so that the text looked for below can only come from the opening that follows.
  w.engine->log().Clear();
  w.Open();
  EXPECT_FALSE(w.Active());
  EXPECT_TRUE(w.ui().remainderUi->activeSelf());
  EXPECT_TRUE(w.engine->log().Contains("yesterday-ish"));
}

TEST(DailyBonus, AClaimGivesTheDaysDiaCountsTheDayStampsItSavesAndLogs) {
  TempDir tmp;
  // An afternoon hour, so that the stamp shows its 12-hour form: 15:20:05 becomes 03:20:05.
  const DateTime now{2026, 3, 14, 15, 20, 5};
  {
    // This world lives in its own block because the game is reached through one static instance,
    // which the destructor resets before the next world starts on the same folder.
    BonusWorld w(tmp.path, now);
    // Fixes the prize whatever the scene holds, so 40 + 300 must give 340.
    w.bonus().dailyBonusContents[0] = "300";
    w.SetBalance(40);
    w.Open();
    ASSERT_TRUE(w.PanelShown());
    const std::string log = w.GainLogText();
    w.bonus().Claim();
    GameManager& g = w.game();
    EXPECT_EQ(g.tempUserDia, 340);
    // The property holds the balance less changeNum, while tempUserDia holds the plain amount.
    EXPECT_EQ(g.userDia(), 340 - GameManager::changeNum);
    EXPECT_EQ(g.claimCount, 1);
    // The first run entry stays at index 0, so the first claim's stamp is at index 1.
    ASSERT_EQ(g.claimDate.size(), 2u);
    EXPECT_EQ(g.claimDate[1], "2026/03/14 03:20:05");
    EXPECT_TRUE(w.bonus().PopUp->activeSelf());
    EXPECT_EQ(w.bonus().BonusContentsClaimText->text, "300");
    std::vector<nlohmann::json> records = w.RecordsSince(log);
    ASSERT_EQ(records.size(), 1u);
    // A dia gain has no shop item and carries 999 as its index; nothing was spent, so the last
    // field is 0.
    EXPECT_EQ(Gist(records[0]), Record("dia", 999, 300, "dailybonus", 0));
    // A second press behind the pop-up gives nothing more.
    w.bonus().Claim();
    EXPECT_EQ(g.tempUserDia, 340);
    EXPECT_EQ(g.claimCount, 1);
    w.bonus().DailyBonusClose();
    EXPECT_FALSE(w.Active());
    EXPECT_TRUE(w.ui().remainderUi->activeSelf());
    EXPECT_TRUE(w.ui().publicUi->GetChild(0)->activeSelf());
    EXPECT_TRUE(w.ui().publicUi->GetChild(9)->activeSelf());
    // The same day again: no calendar.
    w.Open();
    EXPECT_FALSE(w.Active());
  }
  // Saved at once: the next launch on the same day opens no calendar; on the next day it does.
  {
    BonusWorld same(tmp.path, {2026, 3, 14, 23, 0, 0});
    EXPECT_EQ(same.game().claimCount, 1);
    EXPECT_EQ(same.game().tempUserDia, 340);
    same.Frame();
    EXPECT_FALSE(same.Active());
  }
  BonusWorld next(tmp.path, {2026, 3, 15, 8, 0, 0});
  next.Frame();
  EXPECT_TRUE(next.Active());
  EXPECT_EQ(next.bonus().day->text, "DAY 2");
}

// Each case changes one condition: a first claim shows the pop-up, the same claim with rateOff set
// does not, and neither does a second claim.
TEST(DailyBonus, TheRatePopUpFollowsTheFirstClaimOnlyAndNotWhenSwitchedOff) {
  struct Case {
    int claimed;
    bool rateOff, shows;
  } cases[] = {{0, false, true}, {0, true, false}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.claimed);
    TempDir tmp;
    BonusWorld w(tmp.path, kNow);
    w.SetProgress(c.claimed, "2026/03/13 10:00:00");
    w.ui().rateOff = c.rateOff;
    // Off before the claim, so that only the claim and the closing can have switched it on.
    w.ui().ratePopUi->SetActive(false);
    w.Open();
    w.bonus().Claim();
    w.bonus().DailyBonusClose();
    EXPECT_EQ(w.ui().ratePopUi->activeSelf(), c.shows);
  }
}

TEST(DailyBonus, TheLastDaysAndAfterThem) {
  TempDir tmp;
  BonusWorld w(tmp.path, kNow);
  // Day 20: its stamp is the 21st entry.
  w.SetProgress(19, "2026/03/13 10:00:00");
  // Nineteen claims mean 20 date entries, and today is slot 19, the last one.
  w.Open();
  ASSERT_TRUE(w.PanelShown());
  EXPECT_EQ(w.bonus().day->text, "DAY 20");
  w.bonus().Claim();
  EXPECT_EQ(w.game().claimCount, 20);
  EXPECT_EQ(w.game().claimDate.size(), 21u);
  w.bonus().DailyBonusClose();
  // A later date finds no slot 20: only the lobby panel shows.
  w.clock->Advance(86400);
  w.ui().remainderUi->SetActive(false);
  w.Open();
  EXPECT_FALSE(w.PanelShown());
  EXPECT_TRUE(w.ui().remainderUi->activeSelf());
}

// The saved count alone decides here: the last claim is 13 days old in each case, so the date
// never stands in the way. Counts 1 and 19 are the inner edges, 0 and 20 the outer ones.
TEST(DailyBonus, TheGameStartSwitchesTheCalendarOnFromOneToNineteenClaimedDays) {
  for (int claimed : {0, 1, 19, 20}) {
    SCOPED_TRACE(claimed);
    TempDir tmp;
    {
      BonusWorld first(tmp.path, {2026, 3, 1, 10, 0, 0});
      first.SetProgress(claimed, "2026/03/01 10:00:00");
      // SetProgress changed memory only; the quit writes it to the folder for the second world.
      first.game().OnApplicationQuit();
    }
    BonusWorld w(tmp.path, kNow);
    ASSERT_EQ(w.game().claimCount, claimed);
    EXPECT_EQ(w.Active(), claimed >= 1 && claimed <= 19);
  }
}

TEST(DailyBonus, ABallDayGivesAMissingCommonBallAndPlaysItAtOnce) {
  TempDir tmp;
  BonusWorld w(tmp.path, kNow);
  w.bonus().dailyBonusContents[0] = "BALL";
  // With one ball missing the random pick has a single outcome, so the test can name ball 7
  // without fixing a seed.
  w.game().notHaveCommonBall = {7};
  w.SetBalance(10);
  w.Open();
  const std::string log = w.GainLogText();
  w.bonus().Claim();
  GameManager& g = w.game();
  EXPECT_EQ(g.ballIndex, 7);
  // Ball 0 is owned from the first start and the prize is added behind it.
  EXPECT_EQ(g.ballPurchaseItem, (std::vector<int>{0, 7}));
  EXPECT_TRUE(g.notHaveCommonBall.empty());
  EXPECT_EQ(g.tempUserDia, 10);
  EXPECT_EQ(w.bonus().BonusContentsClaimText->text, "COMMON");
  EXPECT_EQ(EconomyWorld::Sprite(w.bonus().popupRewardIcon.Get()), w.shop().ballItemImage[7]);
  std::vector<nlohmann::json> records = w.RecordsSince(log);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Gist(records[0]), Record("BALL", 7, 1, "dailybonus", 0));
  // The equipped index changes with the claim; the ball in play is looked at after a further
  // frame.
  w.Frame();
  ASSERT_TRUE(g.tempBall);
  EXPECT_EQ(g.tempBall->name, g.playerList->commonBallList[7]->name);
}

TEST(DailyBonus, ABallDayWithEveryCommonBallOwnedGivesFifteenHundredDia) {
  TempDir tmp;
  BonusWorld w(tmp.path, kNow);
  w.bonus().dailyBonusContents[0] = "BALL";
  w.game().notHaveCommonBall.clear();
  w.game().ballPurchaseItem.clear();
  // Owns all of 0 to 23 to match the empty missing list. Ball 3 is equipped so that an unwanted
  // reset to 0 would show.
  for (int k = 0; k < 24; ++k) w.game().ballPurchaseItem.push_back(k);
  w.game().ballIndex = 3;
  w.Open();
  const std::string log = w.GainLogText();
  w.bonus().Claim();
  EXPECT_EQ(w.game().tempUserDia, 1500);
  EXPECT_EQ(w.game().ballIndex, 3);
  EXPECT_EQ(w.game().ballPurchaseItem.size(), 24u);
  EXPECT_EQ(w.bonus().BonusContentsClaimText->text, "1500");
  std::vector<nlohmann::json> records = w.RecordsSince(log);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Gist(records[0]), Record("dia", 999, 1500, "dailybonus", 0));
}

// The missing picture must be noticed before any list is touched; otherwise ball 20 would be owned
// or equipped as well as paid out in dia.
TEST(DailyBonus, ABallPrizeWithoutItsPictureFallsBackToDiaAndLeavesTheBallsAsTheyWere) {
  TempDir tmp;
  BonusWorld w(tmp.path, kNow);
  w.bonus().dailyBonusContents[0] = "BALL";
  w.game().notHaveCommonBall = {20};
  w.shop().ballItemImage.resize(10);  // ball 20 has no picture
  w.Open();
  w.bonus().Claim();
  EXPECT_EQ(w.game().tempUserDia, 1500);
  EXPECT_EQ(w.game().ballPurchaseItem, std::vector<int>{0});
  EXPECT_EQ(w.game().notHaveCommonBall, std::vector<int>{20});
  EXPECT_EQ(w.game().ballIndex, 0);
}

// Each bucket is tested at its first and last value: 0 to 249 gives 500, 250 to 449 gives 1000,
// 450 to 599 gives 1500, and 600 to 999 gives a ball.
TEST(DailyBonus, TheSecretDrawFallsIntoItsBuckets) {
  struct Case {
    int r;
    int dia;  // 0: a ball
  } cases[] = {{0, 500}, {249, 500}, {250, 1000}, {449, 1000}, {450, 1500}, {599, 1500}, {600, 0}, {999, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    TempDir tmp;
    BonusWorld w(tmp.path, kNow);
    w.bonus().dailyBonusContents[0] = "SECRET";
    w.Open();
    const std::string log = w.GainLogText();
    w.NextDrawIs(c.r);
    w.bonus().Claim();
    std::vector<nlohmann::json> records = w.RecordsSince(log);
    ASSERT_EQ(records.size(), 1u);
    if (c.dia > 0) {
      EXPECT_EQ(w.game().tempUserDia, c.dia);
      EXPECT_EQ(w.bonus().BonusContentsClaimText->text, std::to_string(c.dia));
      EXPECT_EQ(Gist(records[0]), Record("dia", 999, c.dia, "dailybonus", 0));
    } else {
      EXPECT_EQ(w.game().tempUserDia, 0);
      // From the starting lists, one owned ball becomes two and 23 missing ones become 22.
      EXPECT_EQ(w.game().ballPurchaseItem.size(), 2u);
      EXPECT_EQ(w.game().notHaveCommonBall.size(), 22u);
      EXPECT_EQ(w.bonus().BonusContentsClaimText->text, "COMMON");
      // The record keeps SECRET as its type even when the prize is a ball. Which ball is drawn is
      // not fixed here, so the index is compared with the one now equipped.
      EXPECT_EQ(records[0].value("gainType", ""), "SECRET");
      EXPECT_EQ(records[0].value("shopIndex", -1), w.game().ballIndex);
    }
  }
}

}  // namespace
}  // namespace cf::economy_test
