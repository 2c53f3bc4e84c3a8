// The advertising component on the real game scene with the ad SDK's simulation: start-up, the
// reward draw, rewarded ads earned, closed early, repeated and never loaded, the cover image's
// timing, the reward panel, the gain log, and the full-screen ads between levels.
#include "tests/economy_ads/ads_world.h"

namespace cf {
namespace {

using namespace ads_test;

// The reward is a bare number: 250, 300 and 350 are dia, 10 is the ticket and 3 is a ball. Each
// bucket is probed at its first and last draw, so 239 still pays 250 and 240 already pays 300. The
// two paths differ for 610 to 749, where "gamecomplete" gives the ticket and "dailybonus" 300 dia.
// With no ball left, draws from 750 up fall back to 350 dia, while the ticket bucket stays as it
// is.
TEST(Ads, RewardDrawFallsIntoItsBucketAtEveryEdge) {
  struct Case {
    const char* path;
    int r;
    bool ballLeft;
    int expected;
  };
  const Case cases[] = {
      {"gamecomplete", 0, true, 250},    {"gamecomplete", 239, true, 250},  {"gamecomplete", 240, true, 300},
      {"gamecomplete", 449, true, 300},  {"gamecomplete", 450, true, 350},  {"gamecomplete", 609, true, 350},
      {"gamecomplete", 610, true, 10},   {"gamecomplete", 749, true, 10},   {"gamecomplete", 750, true, 3},
      {"gamecomplete", 999, true, 3},    {"dailybonus", 239, true, 250},    {"dailybonus", 240, true, 300},
      {"dailybonus", 449, true, 300},    {"dailybonus", 450, true, 350},    {"dailybonus", 609, true, 350},
      {"dailybonus", 610, true, 300},    {"dailybonus", 749, true, 300},    {"dailybonus", 750, true, 3},
      {"gamecomplete", 750, false, 350}, {"gamecomplete", 999, false, 350}, {"dailybonus", 750, false, 350},
      {"gamecomplete", 610, false, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Admob::RewardForDraw(c.path, c.r, c.ballLeft), c.expected)
        << c.path << " r=" << c.r << " ball left " << c.ballLeft;
}

TEST(Ads, TheRequestDrawsFromTheEngineRandomAndPreparesTheHiddenPanel) {
  // A case names a range of draws rather than one draw, since the seed search needs just some draw
  // inside the bucket. At most one of dia, ticket and ball is above zero, and the three flags
  // checked below follow from that.
  struct Case {
    const char* path;
    int lo, hi;
    std::string itemType;
    int dia, ticket, ball;
    std::string caption;
  };
  const Case cases[] = {
      {"gamecomplete", 610, 749, "ticket", 0, 1, 0, "+1 TICKET"},
      {"dailybonus", 610, 749, "dia", 300, 0, 0, "300 DIA"},
      {"gamecomplete", 0, 239, "dia", 250, 0, 0, "250 DIA"},
      {"dailybonus", 750, 999, "ball", 0, 0, 1, "NEW BALL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.lo));
    AdsWorld w;
    w.Start();
    // Seeding comes after Start and right before the request, because SeedDrawing promises the
    // first draw alone: any draw in between would use it up and the reward would come from the
    // second one. The 1000 has to match the range the request draws from.
    w.engine->random().Seed(SeedDrawing(1000, c.lo, c.hi));
    w.ads().CallVideoRewardAd(c.path);
    Admob& a = w.ads();
    EXPECT_EQ(a.rewardPath, c.path);
    EXPECT_EQ(a.rewardItemType, c.itemType);
    EXPECT_EQ(a.rewardDia, c.dia);
    EXPECT_EQ(a.rewardTicket, c.ticket);
    EXPECT_EQ(a.rewardBall, c.ball);
    EXPECT_EQ(a.isDiaReward, c.dia > 0);
    EXPECT_EQ(a.isTicketReward2, c.ticket > 0);
    EXPECT_EQ(a.isBallReward, c.ball > 0);
    // Child 3 of the panel holds the caption. It is filled in at the request, long before the
    // panel is seen, so it can be read here while the panel is still inactive.
    EXPECT_EQ(a.rewardedUi->GetChild(3)->GetComponent<Text>()->text, c.caption);
    // One frame after start-up no ad has loaded yet, so the request is still waiting: the cover is
    // up, and the panel has to stay down until a reward is earned.
    EXPECT_FALSE(w.panelUp()) << "the panel waits for the ad";
    EXPECT_TRUE(w.coverUp()) << "the cover is up from the request";
  }
}

TEST(Ads, StartUpReportsTheAdaptersAndPutsUpTheBanner) {
  ads::SimulatedAdSettings s;
  // One adapter is ready and one is not, so both wordings of the log line are produced in a single
  // run.
  s.adapters = {{"GADMobileAds", true}, {"Meta", false}};
  AdsWorld w(s);
  w.Start();
  w.Frame();
  EXPECT_TRUE(w.engine->log().Contains("Adapter: GADMobileAds is initialized."));
  EXPECT_TRUE(w.engine->log().Contains("Adapter: Meta not ready."));
  EXPECT_TRUE(w.sdk->bannerUp());
  // The debug flag decides between test and production units. The expected names follow it, so the
  // test holds in both kinds of build.
  const bool test = w.game().isDebugBuildChk;
  EXPECT_EQ(w.sdk->bannerAdUnitId(), test ? "banner-test" : "banner-prod");
  const auto& loads = w.sdk->loadRequests();
  // The size is asserted first because the next lines index the list. The order matters to others
  // too: the rewarded unit is requested first, and the retry test below counts rewarded loads by
  // comparing with the front entry.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0], test ? "rewarded-test" : "rewarded-prod");
  EXPECT_EQ(loads[1], test ? "interstitial-test" : "interstitial-prod");
}

TEST(Ads, ABuildWithoutProductionUnitsShowsTestAds) {
  // The third argument leaves the production units at their defaults, so the game has to fall back
  // to the test units whatever the debug flag says. The wait then shows that rewarded ads load in
  // such a build as well.
  AdsWorld w({}, 1, false);
  w.Start();
  EXPECT_EQ(w.sdk->bannerAdUnitId(), "banner-test");
  w.WaitRewardedLoaded();
}

TEST(Ads, AnEarnedAdIsCreditedThenShownSavedAndLoggedAndTheCoverGoesTwoFramesAfterTheClose) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  // Any value other than 1 would do: the handled reward sets the count to 1, and starting from 3
  // makes that visible.
  g.playcount = 3;
  w.WaitRewardedLoaded();
  const int before = g.userDia();
  // This is the log's length before the request, so GainLogSince later returns just the records
  // this ad caused.
  const size_t logAt = w.GainLogText().size();
  w.ads().CallVideoRewardAd("ballshop");
  EXPECT_EQ(w.sdk->showing(), ads::SimulatedAdSdk::Showing::Rewarded) << "a loaded ad is shown at once";
  EXPECT_FALSE(w.cameraOn());
  w.Frame();
  EXPECT_TRUE(w.testAdShown()) << "the test ad covers the screen";
  // FramesUntil checks its condition before each frame, so it stops right after the frame in which
  // the reward event came, before the close has been handled. The balance has to be right already
  // at this point, while the panel and the log wait for the close.
  ASSERT_TRUE(w.FramesUntil([&] { return w.ads().rewardedSucess; }));
  EXPECT_EQ(g.userDia(), before + 250) << "credited at the reward event";
  EXPECT_EQ(w.ads().rewardCount, 1);
  EXPECT_FALSE(w.panelUp());
  EXPECT_TRUE(w.GainLogSince(logAt).empty()) << "nothing logged inside the SDK's event";
  w.Frame();  // the close arrives; the frame step handles the reward
  EXPECT_TRUE(w.panelUp());
  EXPECT_TRUE(w.coverUp()) << "one frame after an earned close";
  EXPECT_EQ(g.playcount, 1);
  auto log = w.GainLogSince(logAt);
  ASSERT_EQ(log.size(), 1u);
  // Dia belongs to no shop item, so its record carries 999 as the index. The last argument is the
  // dia spent, which is zero for an ad.
  EXPECT_TRUE(AdsWorld::Record(log[0], "dia", 999, 250, "ballshop", 0)) << log[0].dump();
  w.Frame();
  EXPECT_FALSE(w.coverUp()) << "two frames after an earned close";
  EXPECT_TRUE(w.cameraOn());
  EXPECT_FALSE(w.testAdShown());
  // Closing the panel also clears the stored reward, so nothing is left over that a later showing
  // could pay again.
  w.ads().RewardReceiveUiClose();
  EXPECT_FALSE(w.panelUp());
  EXPECT_EQ(w.ads().rewardDia, 0);
  // The next ad is loading again for the next request.
  w.WaitRewardedLoaded();
}

TEST(Ads, ASecondRewardEventInOneShowingChangesNothing) {
  ads::SimulatedAdSettings s;
  // The simulation sends the reward event twice for one showing. The credit has to hang on the
  // first event and not on each one.
  s.rewardEvents = 2;
  AdsWorld w(s);
  w.Start();
  w.WaitRewardedLoaded();
  GameManager& g = w.game();
  const int before = g.userDia();
  const size_t logAt = w.GainLogText().size();
  w.ads().CallVideoRewardAd("dominoshop");
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  // The extra frames give a late second payment or a second log record time to appear before the
  // totals are checked.
  w.Frame(3);
  EXPECT_EQ(g.userDia(), before + 250);
  EXPECT_EQ(w.ads().rewardCount, 1);
  EXPECT_EQ(w.GainLogSince(logAt).size(), 1u);
}

TEST(Ads, AnAdClosedBeforeItsRewardShowsNothingAndOwesNothingEvenAfterAnEarnedOne) {
  // The test runs three showings in a row: one earned, one closed early and one earned again. The
  // first leaves the success state of a paid ad behind, which the early close must not mistake for
  // its own. The second leaves an unpaid level reward, which the third must not pay.
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  w.WaitRewardedLoaded();
  w.ads().CallVideoRewardAd("ballshop");
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  w.Frame();
  w.ads().RewardReceiveUiClose();
  w.WaitRewardedLoaded();

  g.playcount = 3;
  const int level = g.saveLevel;
  const int dia = g.userDia();
  // The offset is taken before the early close and used again after the third showing, so the
  // single record found at the end also proves that the early close logged nothing.
  const size_t logAt = w.GainLogText().size();
  w.ads().CallVideoRewardAd("skip");
  // Half a second into the ad its reward has not come yet. The assertion after it makes sure that
  // the ad is still up, since closing an ad that had already ended would test nothing.
  w.Frame(30);
  ASSERT_EQ(w.sdk->showing(), ads::SimulatedAdSdk::Showing::Rewarded);
  w.sdk->CloseShownAd();
  w.Frame();
  // An early close has no reward to handle, so the cover goes after one frame, whereas an earned
  // close takes two.
  EXPECT_FALSE(w.coverUp()) << "one frame after an early close";
  EXPECT_TRUE(w.cameraOn());
  EXPECT_FALSE(w.panelUp());
  w.Frame(5);
  EXPECT_FALSE(w.panelUp());
  EXPECT_EQ(g.saveLevel, level);
  // A showing that was not earned does not push the next interstitial away: the count stays at 3
  // instead of going to 1.
  EXPECT_EQ(g.playcount, 3);
  EXPECT_TRUE(w.GainLogSince(logAt).empty());
  EXPECT_FALSE(w.ads().isLevelReward) << "the unearned reward is dropped";

  // The next earned ad pays its own reward, not the one left from the early close.
  w.WaitRewardedLoaded();
  w.ads().CallVideoRewardAd("dominoshop");
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  // The level is compared with its value from before the early close. A level reward left over
  // from "skip" would show here as one level too many.
  EXPECT_EQ(g.saveLevel, level);
  EXPECT_EQ(g.userDia(), dia + 250);
  auto log = w.GainLogSince(logAt);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(AdsWorld::Record(log[0], "dia", 999, 250, "dominoshop", 0)) << log[0].dump();
}

TEST(Ads, ASkipRewardRaisesTheLevelAndThePanelMovesOn) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  w.WaitRewardedLoaded();
  const int level = g.saveLevel;
  const size_t logAt = w.GainLogText().size();
  w.ads().CallVideoRewardAd("skip");
  // Child 2 is the panel's picture. A level reward has none to show, so it is switched off at the
  // request.
  EXPECT_FALSE(w.ads().rewardedUi->GetChild(2)->GetComponent<Image>()->enabled());
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  EXPECT_EQ(g.saveLevel, level + 1);
  auto log = w.GainLogSince(logAt);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(AdsWorld::Record(log[0], "skip", 999, 1, "skip", 0)) << log[0].dump();
  // The saved level rises with the reward, but the scene still shows the old level until the panel
  // is closed. The ball object stands for the built level: a different object means the level was
  // built anew.
  Object* ballBefore = g.tempBall.Get();
  w.ads().RewardReceiveUiClose();
  EXPECT_EQ(g.LevelText->text, "LEVEL " + std::to_string(level + 1));
  EXPECT_NE(g.tempBall.Get(), ballBefore) << "the next level is built";
}

TEST(Ads, ACommonBallRewardBecomesTheChosenBall) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  w.WaitRewardedLoaded();
  // Draws from 750 to 999 are the ball bucket, and it gives a ball only while some common ball is
  // not owned, hence the assertion on the list before the request.
  w.engine->random().Seed(SeedDrawing(1000, 750, 999));
  const size_t logAt = w.GainLogText().size();
  const size_t notOwned = g.notHaveCommonBall.size();
  ASSERT_GT(notOwned, 0u);
  w.ads().CallVideoRewardAd("gamecomplete");
  ASSERT_TRUE(w.ads().isBallReward);
  // ballReward is a position in the list of balls not owned, not a ball number. It has to be
  // looked up now, because the payout removes the entry and the same position would then mean
  // another ball.
  const int ball = g.notHaveCommonBall.at(w.ads().ballReward);
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  EXPECT_EQ(g.ballIndex, ball);
  EXPECT_EQ(g.notHaveCommonBall.size(), notOwned - 1);
  // The ball moves from one list to the other and is selected as well. The log record carries the
  // ball's own number as its index, not 999.
  EXPECT_NE(std::find(g.ballPurchaseItem.begin(), g.ballPurchaseItem.end(), ball), g.ballPurchaseItem.end());
  auto log = w.GainLogSince(logAt);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(AdsWorld::Record(log[0], "ball", ball, 1, "gamecomplete", 0)) << log[0].dump();
}

TEST(Ads, ARewardedPressWithNothingLoadedKeepsItsLimitAndLeavesNoCover) {
  // The two ways of having no ad reach the wait differently: a load that never ends sends no event
  // at all, while a failing one sends failures and is tried again. Both must give up at the same
  // limit.
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "every load fails" : "loads never end");
    ads::SimulatedAdSettings s;
    s.neverLoads = !fails;
    s.loadFails = fails;
    AdsWorld w(s);
    w.Start();
    const int dia = w.game().userDia();
    w.ads().CallVideoRewardAd("ballshop");
    // The two steps check half a second on either side of the limit, which leaves room for a few
    // frames of rounding.
    w.Seconds(Admob::kRewardedWaitSeconds - 0.5);
    EXPECT_TRUE(w.coverUp()) << "waited for, within the limit";
    w.Seconds(1);
    EXPECT_FALSE(w.coverUp()) << "given up after the limit";
    EXPECT_TRUE(w.cameraOn());
    // Giving up drops the drawn reward and ends the request. If the request stayed open, later
    // presses would be taken for repeats of it and ignored.
    EXPECT_FALSE(w.ads().isDiaReward);
    EXPECT_FALSE(w.ads().RewardedRequestOpen()) << "the next press asks again";
    EXPECT_EQ(w.game().userDia(), dia);
    EXPECT_TRUE(w.engine->log().Contains("Rewarded ad not loaded"));
  }
}

// One failed load used to leave the ads off for the session: each failure is followed by another
// load after 2, 4, 8 ... s (60 s at most), and once the network answers, the ads work again.
TEST(Ads, AFailedLoadIsTriedAgainWithAGrowingWaitUntilOneSucceeds) {
  ads::SimulatedAdSettings s;
  s.loadFails = true;
  AdsWorld w(s);
  w.Start();
  auto rewardedLoads = [&] {
    // Start-up asks for the rewarded unit first, so the front entry is its name and this counts
    // rewarded loads, leaving out the interstitial ones that run alongside.
    return std::count(w.sdk->loadRequests().begin(), w.sdk->loadRequests().end(),
                      w.sdk->loadRequests().front());
  };
  ASSERT_EQ(rewardedLoads(), 1);
  // Each load takes 1 s to fail; the next one follows 2, 4, 8 ... s later: loads at 0, 3, 8, 17, 34.
  struct Mark {
    double at;
    long loads;
  };
  double now = 0;
  // The marks lie half a second before and after each expected load. The second load, for example,
  // follows at 1 + 2 = 3 s, so one load is counted at 2.5 s and two at 3.5 s. It fails at 4 s, and
  // the 4 s wait puts the third at 8 s. Each step advances by the difference from the last mark,
  // because Seconds is relative.
  for (Mark m : {Mark{2.5, 1}, Mark{3.5, 2}, Mark{7.5, 2}, Mark{8.5, 3}, Mark{16.5, 3}, Mark{17.5, 4}}) {
    w.Seconds(m.at - now);
    now = m.at;
    EXPECT_EQ(rewardedLoads(), m.loads) << "at " << m.at << " s";
  }
  // Both kinds were first requested together and fail after the same delay, so their next loads
  // fall due at the same moment.
  EXPECT_DOUBLE_EQ(w.ads().rewardedReload().dueAt(), w.ads().screenReload().dueAt())
      << "the interstitial follows the same rule";
  EXPECT_FALSE(w.ads().videoRewardAd->IsLoaded());
  // The waits stop growing at a minute: a load (of each kind) every 61 s.
  w.Seconds(300);
  const long long before = w.sdk->loadRequestCount();
  w.Seconds(61 * 10);
  // In 610 s each kind loads ten times, once per 61 s, which makes 20 for both. The tolerance of 2
  // allows for a load of each kind falling just inside or outside the window.
  EXPECT_NEAR(static_cast<double>(w.sdk->loadRequestCount() - before), 20, 2);

  w.sdk->settings.loadFails = false;
  // The network recovers in the middle of a wait, which can still have up to 60 s to run before
  // the next load is even asked for. The limit of 62 s covers that wait and the load itself.
  ASSERT_TRUE(w.FramesUntil([&] { return w.ads().videoRewardAd->IsLoaded() && w.ads().screenAd->IsLoaded(); },
                            60 * 62));
  // And the shop's ad button pays again.
  const int dia = w.game().userDia();
  w.screens().DominoShopOpen();
  // Child 5 of the domino shop is its ad button. Clicking it goes through the real screen instead
  // of calling the component directly.
  w.screens().dominoShop->GetChild(5)->GetComponent<Button>()->Click();
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  EXPECT_EQ(w.game().userDia(), dia + 250);
}

// A faulty network sends a showing's reward after its close: that showing was not earned, and the
// stray event must not mark the next showing, which the player leaves early, as earned.
TEST(Ads, ARewardEventAfterItsShowingClosedChangesNothing) {
  ads::SimulatedAdSettings s;
  s.rewardAfterClose = true;
  AdsWorld w(s);
  w.Start();
  w.WaitRewardedLoaded();
  GameManager& g = w.game();
  const int dia = g.userDia();
  const size_t logAt = w.GainLogText().size();
  w.ads().CallVideoRewardAd("ballshop");
  // The wait has two steps because None is also the state before an ad opens: waiting for None
  // alone could end before the showing had begun.
  ASSERT_TRUE(w.FramesUntil([&] { return w.sdk->showing() == ads::SimulatedAdSdk::Showing::Rewarded; }));
  ASSERT_TRUE(w.FramesUntil([&] { return w.sdk->showing() == ads::SimulatedAdSdk::Showing::None; }));
  w.Seconds(1);  // the late reward event has come and gone
  EXPECT_FALSE(w.panelUp());
  EXPECT_EQ(g.userDia(), dia);

  // From here on the simulation behaves normally, so the second showing can go wrong only through
  // something the stray event left behind.
  w.sdk->settings.rewardAfterClose = false;
  w.WaitRewardedLoaded();
  w.ads().CallVideoRewardAd("dominoshop");
  ASSERT_TRUE(w.FramesUntil([&] { return w.sdk->showing() == ads::SimulatedAdSdk::Showing::Rewarded; }));
  w.sdk->CloseShownAd();
  w.Seconds(1);
  EXPECT_FALSE(w.panelUp()) << "left early: nothing earned";
  EXPECT_EQ(g.userDia(), dia);
  // Neither showing was earned, so the count is still zero and the log has not grown since before
  // the first request.
  EXPECT_EQ(w.ads().rewardCount, 0);
  EXPECT_TRUE(w.GainLogSince(logAt).empty());
}

// Two presses in one frame (a double tap) ask for one ad: one showing, one reward, one record.
TEST(Ads, TwoRewardedPressesInOneFramePlayOneAd) {
  AdsWorld w;
  w.Start();
  w.WaitRewardedLoaded();
  GameManager& g = w.game();
  const int dia = g.userDia();
  const size_t logAt = w.GainLogText().size();
  w.screens().DominoShopOpen();
  Button* adButton = w.screens().dominoShop->GetChild(5)->GetComponent<Button>();
  ASSERT_TRUE(adButton);
  adButton->Click();
  // No frame runs between the two clicks, so the second one meets a request that is still open and
  // must neither draw nor show again.
  adButton->Click();
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  w.ads().RewardReceiveUiClose();
  // A second ad queued by the double tap would open only after the first had ended, so the test
  // runs on for five seconds before it counts the showings.
  w.Seconds(5);
  EXPECT_EQ(w.sdk->rewardedShows(), 1);
  EXPECT_EQ(g.userDia(), dia + 250);
  auto log = w.GainLogSince(logAt);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(AdsWorld::Record(log[0], "dia", 999, 250, "dominoshop", 0)) << log[0].dump();
  // Once it is handed out, the button asks again.
  adButton->Click();
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  EXPECT_EQ(w.sdk->rewardedShows(), 2);
}

// ---- The full-screen ad between levels ---------------------------------------------------------------

TEST(Ads, TheInterstitialGoesOnToTheNextLevelForEveryTypeButOne) {
  // Type 1 is the replay; the other values all have to take the way to the next level.
  for (int type : {2, 0, 7, 1}) {
    SCOPED_TRACE(type);
    AdsWorld w;
    w.Start();
    GameManager& g = w.game();
    g.saveLevel = 5;
    ASSERT_TRUE(w.FramesUntil([&] { return w.ads().screenAd && w.ads().screenAd->IsLoaded(); }));
    // Both screens are put up, though the game would show one of them, so that the checks can tell
    // which one the type closes.
    w.screens().gameCompleteUi->SetActive(true);
    w.screens().gameOverUi->SetActive(true);
    g.levelClearCount = 7;
    Object* ball = g.tempBall.Get();
    // No frame runs between this call and the checks below. With an ad already loaded, the
    // coroutine shows it, rebuilds the level and closes the screen before its first wait, so the
    // player does not see the change behind the ad.
    w.ads().StartCoroutine(w.ads().ShowScreenAd(type));
    EXPECT_EQ(w.sdk->interstitialShows(), 1);
    EXPECT_NE(g.tempBall.Get(), ball) << "the level is rebuilt behind the ad";
    if (type == 1) {
      EXPECT_FALSE(w.screens().gameOverUi->activeSelf());
      EXPECT_EQ(g.levelClearCount, 7) << "a replay";
    } else {
      EXPECT_FALSE(w.screens().gameCompleteUi->activeSelf());
      EXPECT_EQ(g.levelClearCount, 2) << "set to 1, then the next level counts itself";
    }
    w.Frame();
    EXPECT_TRUE(w.testAdShown());
    ASSERT_TRUE(w.FramesUntil([&] { return !w.testAdShown(); }, 60 * 5));
    w.Frame();
    // An interstitial is good for one showing. After the close the component holds a new one that
    // is not loaded yet, and the last wait shows that it does get loaded.
    EXPECT_TRUE(w.ads().screenAd && !w.ads().screenAd->IsLoaded()) << "a new one is loading";
    ASSERT_TRUE(w.FramesUntil([&] { return w.ads().screenAd->IsLoaded(); }));
  }
}

TEST(Ads, FiveNextPressesFromLevelFiveShowTheAdAndTheNextLevel) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  g.saveLevel = 5;
  // Two seconds let the interstitial load, so the fifth press can show it at once instead of
  // waiting for it.
  w.Seconds(2);
  for (int press = 1; press <= 5; ++press) {
    g.GoNextLevel();
    w.Frame();
  }
  EXPECT_EQ(w.sdk->interstitialShows(), 1);
  // The press that shows the ad also puts the count back to zero, which starts the next round of
  // five.
  EXPECT_EQ(g.playcount, 0);
  EXPECT_TRUE(w.testAdShown());
}

TEST(Ads, AnEarnedRewardedAdPutsTheNextInterstitialFourPressesAway) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  g.saveLevel = 5;
  // At 4 the very next press would bring the interstitial. The earned ad sets the count to 1, so
  // three presses lead back to 4, and the fourth shows the ad and returns the count to 0.
  g.playcount = 4;
  w.WaitRewardedLoaded();
  w.ads().CallVideoRewardAd("ballshop");
  ASSERT_TRUE(w.FramesUntil([&] { return w.panelUp(); }));
  w.ads().RewardReceiveUiClose();
  w.Frame(2);
  for (int press = 1; press <= 3; ++press) g.GoRePlay(0);
  EXPECT_EQ(g.playcount, 4);
  EXPECT_EQ(w.sdk->interstitialShows(), 0);
  g.GoRePlay(0);
  EXPECT_EQ(g.playcount, 0);
  EXPECT_EQ(w.sdk->interstitialShows(), 1);
}

TEST(Ads, AnInterstitialThatNeverLoadsIsSkippedAfterTheLimit) {
  ads::SimulatedAdSettings s;
  s.neverLoads = true;
  AdsWorld w(s);
  w.Start();
  GameManager& g = w.game();
  g.saveLevel = 5;
  w.screens().gameCompleteUi->SetActive(true);
  Object* ball = g.tempBall.Get();
  w.ads().StartCoroutine(w.ads().ShowScreenAd(2));
  // Half a second before the limit nothing may have moved: the old level and the complete screen
  // stay until the wait is given up.
  w.Seconds(Admob::kScreenAdWaitSeconds - 0.5);
  EXPECT_EQ(g.tempBall.Get(), ball) << "still waiting for the ad";
  EXPECT_TRUE(w.screens().gameCompleteUi->activeSelf());
  w.Seconds(1);
  EXPECT_NE(g.tempBall.Get(), ball) << "the next level without the ad";
  EXPECT_FALSE(w.screens().gameCompleteUi->activeSelf());
  EXPECT_EQ(w.sdk->interstitialShows(), 0);
  EXPECT_TRUE(w.engine->log().Contains("Interstitial not loaded"));
}

TEST(Ads, LoadFailuresLeaveTheAdsUnloadedAndThePlayerGoesOn) {
  ads::SimulatedAdSettings s;
  s.loadFails = true;
  AdsWorld w(s);
  w.Start();
  // After 3 s the first load has failed and the 2 s wait has passed, so the ads are in the middle
  // of their retries when the player goes on.
  w.Seconds(3);
  EXPECT_FALSE(w.ads().videoRewardAd->IsLoaded());
  EXPECT_FALSE(w.ads().screenAd->IsLoaded());
  w.game().saveLevel = 5;
  Object* ball = w.game().tempBall.Get();
  // This takes the replay type with failing loads, while the test before it takes the next level
  // with loads that never end. In both cases the level is rebuilt once the limit has passed.
  w.ads().StartCoroutine(w.ads().ShowScreenAd(1));
  w.Seconds(Admob::kScreenAdWaitSeconds + 0.5);
  EXPECT_NE(w.game().tempBall.Get(), ball);
}

}  // namespace
}  // namespace cf
