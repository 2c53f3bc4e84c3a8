// The ticket event board on the real game scene: opening with three tickets, the covers' slide, the
// prize tables and their draw, the big prize (a ball, or 1000 dia), closing with the prizes given
// and logged, the level completion, and the rewarded ad for three more tickets.
#include "tests/economy_ads/ads_world.h"

namespace cf {
namespace {

using namespace ads_test;

// The tests use these children by number: 1 and 2 show the big prize, 4 lights up when the ball is
// won, 6 holds the three ticket icons, 7 is the offer of three more tickets and 9 closes the
// board.
Object* Fix(AdsWorld& w, int i) {
  return w.board().ticketFixUi->GetChild(i);
}
// The buttons are numbered 0 to 8. Child 0 is the amount won, child 1 appears with a dia prize and
// child 2 with the ball.
Object* TicketButton(AdsWorld& w, int i) {
  return w.board().buttonRoot->GetChild(i);
}

// Opens the board the way the level flow does, with three tickets held.
void Open(AdsWorld& w) {
  // The counter stands one below the tickets held: 2 means three tickets, and after three picks it
  // reads -1.
  w.game().userTicket = 2;
  w.game().TicketEventOn();
  w.Frame();
}

TEST(TicketEvent, ADrawOnABoundFallsIntoThatBucket) {
  AdsWorld w;
  w.Start();
  TicketEventManager& b = w.board();
  struct Case {
    const std::array<int, 7>* table;
    int r, prize;
  };
  // A bound belongs to the bucket above it: in the first table 79 still gives 50, and 80 gives
  // 100. A prize of 0 stands for the big prize, whose bucket runs to 999 and starts at 500, 890,
  // 830 and 920 in the four tables.
  const Case cases[] = {
      {&b.prizeChance1, 0, 50},    {&b.prizeChance1, 79, 50},   {&b.prizeChance1, 80, 100},
      {&b.prizeChance1, 209, 100}, {&b.prizeChance1, 210, 150}, {&b.prizeChance1, 499, 300},
      {&b.prizeChance1, 500, 0},   {&b.prizeChance1, 999, 0},   {&b.prizeChance2, 889, 300},
      {&b.prizeChance2, 890, 0},   {&b.prizeChance3, 829, 300}, {&b.prizeChance3, 830, 0},
      {&b.prizeChance4, 919, 300}, {&b.prizeChance4, 920, 0},   {&b.prizeChance4, 699, 200},
  };
  for (const Case& c : cases) EXPECT_EQ(b.PrizeOf(*c.table, c.r), c.prize) << "r=" << c.r;
}

TEST(TicketEvent, OpeningResetsTheBoardAndTheCoversSlideUpAfterASecond) {
  AdsWorld w;
  w.Start();
  Open(w);
  TicketEventManager& b = w.board();
  EXPECT_TRUE(b.object().activeSelf());
  EXPECT_TRUE(b.buttonRoot->activeSelf());
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(TicketButton(w, i)->GetComponent<Button>()->interactable);
    // All three children of a button are hidden, so neither an amount nor a prize picture from an
    // earlier board shows through.
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(TicketButton(w, i)->GetChild(c)->activeSelf());
  }
  for (int c : {4, 7, 9}) EXPECT_FALSE(Fix(w, c)->activeSelf()) << c;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Fix(w, 6)->GetChild(k)->GetComponent<Image>()->sprite, b.ticket);
  EXPECT_FALSE(b.mainCamera->GetComponent<Camera>()->enabled());
  auto y = [&](Object* row) { return row->GetComponent<RectTransform>()->anchoredPosition.y; };
  EXPECT_EQ(y(b.ticketImg.Get()), -270);
  // The check at 0.9 s finds the covers still down, and 0.3 s later all three rows must have
  // arrived, so the start and the end of the slide are both bounded.
  w.Seconds(0.9);
  EXPECT_EQ(y(b.ticketImg2.Get()), -270) << "the slide starts one second after opening";
  w.Seconds(0.3);
  for (Object* row : {b.ticketImg.Get(), b.ticketImg1.Get(), b.ticketImg2.Get()}) EXPECT_EQ(y(row), 0);
}

TEST(TicketEvent, ABoardClosedBeforeItsCoversSlideStartsNoSlide) {
  AdsWorld w;
  w.Start();
  TicketEventManager& b = w.board();
  // Three quick picks and the close, all within the board's first second (as the whole-sitting
  // play does): the slide due then finds the board closed.
  Open(w);
  for (int i : {0, 1, 2}) b.ClickTicket(i);
  Fix(w, 9)->GetComponent<Button>()->Click();
  w.Seconds(1.5);
  EXPECT_FALSE(w.engine->log().Contains("Coroutine couldn't be started")) << "nothing is started on it";
  // The next board slides as usual.
  auto y = [&] { return b.ticketImg2->GetComponent<RectTransform>()->anchoredPosition.y; };
  Open(w);
  // A slide left over from the closed board would move these covers too early, so finding them
  // still down shows that the second board keeps its own time.
  w.Seconds(0.9);
  EXPECT_EQ(y(), -270);
  w.Seconds(0.3);
  EXPECT_EQ(y(), 0);
}

TEST(TicketEvent, TheTableComesFromTheBoardCountAndTheBallsLeft) {
  struct Case {
    int boards;
    int notOwned;
    int table;
  };
  // The first two boards use table 1 whatever is owned. From the third on, the balls not owned
  // decide: none gives table 4, 8 or fewer table 2, and 9 or more table 3. The values 8 and 9 sit
  // on either side of that change.
  const Case cases[] = {{0, 20, 1}, {1, 0, 1}, {2, 8, 2}, {2, 9, 3}, {5, 0, 4}, {3, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("boards " + std::to_string(c.boards) + ", not owned " + std::to_string(c.notOwned));
    AdsWorld w;
    w.Start();
    GameManager& g = w.game();
    g.ticketEventCount = c.boards;
    g.notHaveCommonBall.clear();
    for (int n = 0; n < c.notOwned; ++n) g.notHaveCommonBall.push_back(n + 1);
    Open(w);
    TicketEventManager& b = w.board();
    const std::array<int, 7>* tables[] = {&b.prizeChance1, &b.prizeChance2, &b.prizeChance3, &b.prizeChance4};
    const auto& expected = *tables[c.table - 1];
    // Every other table is ruled out by some draw it would have turned into another prize.
    std::array<bool, 4> ruledOut{};
    for (int pick = 0; pick < 300; ++pick) {
      g.userTicket = 2;
      // A won big prize would switch the later picks to dia only, so both flags are cleared before
      // each pick, and the tickets are refilled so that they never run out.
      b.ballPrizeClaim = b.maxPrizeClaim = false;
      b.ClickTicket(pick % 9);
      ASSERT_EQ(b.tempPrize, b.PrizeOf(expected, b.prize)) << "draw " << b.prize;
      for (int t = 0; t < 4; ++t)
        if (b.PrizeOf(*tables[t], b.prize) != b.tempPrize) ruledOut[t] = true;
    }
    for (int t = 0; t < 4; ++t) {
      if (t != c.table - 1) {
        EXPECT_TRUE(ruledOut[t]) << "prizeChance" << t + 1;
      }
    }
  }
}

TEST(TicketEvent, OnceTheBigPrizeIsWonTheOtherPicksGiveDiaOnly) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  Open(w);
  TicketEventManager& b = w.board();
  for (int pick = 0; pick < 300; ++pick) {
    g.userTicket = 2;
    // The flags take turns, because winning the ball and winning the 1000 dia each have to close
    // the big bucket by themselves.
    b.ballPrizeClaim = pick % 2 == 0;
    b.maxPrizeClaim = pick % 2 == 1;
    b.ClickTicket(pick % 9);
    ASSERT_LT(b.prize, 500) << "prizeChance1 draws below its big bucket";
    ASSERT_GE(b.tempPrize, 50);
    ASSERT_LE(b.tempPrize, 300);
  }
}

TEST(TicketEvent, WithEveryBallOwnedTheBigPrizeIs1000Dia) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  // The list is emptied before the board opens, since it is the opening that puts 1000 into the
  // last prize and changes the picture.
  g.notHaveCommonBall.clear();
  Open(w);
  TicketEventManager& b = w.board();
  EXPECT_EQ(b.diaPrize[6], 1000);
  EXPECT_EQ(Fix(w, 1)->GetComponent<Image>()->sprite, b.dia);
  EXPECT_TRUE(Fix(w, 2)->activeSelf());
  const int dia = g.userDia();
  // On a fresh world the first table applies, and its big bucket is 500 to 999. Seeding right
  // before the click makes the pick's draw the first one.
  w.engine->random().Seed(SeedDrawing(1000, 500, 999));
  b.ClickTicket(4);
  EXPECT_EQ(b.tempPrize, 1000);
  EXPECT_TRUE(b.maxPrizeClaim);
  EXPECT_EQ(g.userDia(), dia + 1000);
  EXPECT_EQ(TicketButton(w, 4)->GetChild(0)->GetComponent<Text>()->text, "1000");
  EXPECT_TRUE(TicketButton(w, 4)->GetChild(1)->activeSelf());
}

TEST(TicketEvent, ThreePicksThenCloseGiveTheBallLogTheDiaAndCompleteTheLevel) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  const int level = g.saveLevel;
  Open(w);
  TicketEventManager& b = w.board();
  // ballPrize is a position in the list of balls not owned. The number is read now, because
  // closing the board removes the ball from that list.
  const int ball = g.notHaveCommonBall.at(b.ballPrize);
  const size_t logAt = w.GainLogText().size();
  const int dia = g.userDia();
  // The first board's table gives the ball on a draw of 500 or more.
  w.engine->random().Seed(SeedDrawing(1000, 500, 999));
  b.ClickTicket(0);
  EXPECT_EQ(b.tempPrize, 0);
  EXPECT_TRUE(b.ballPrizeClaim);
  EXPECT_TRUE(Fix(w, 4)->activeSelf());
  EXPECT_TRUE(TicketButton(w, 0)->GetChild(2)->activeSelf());
  EXPECT_FALSE(TicketButton(w, 0)->GetComponent<Button>()->interactable);
  // The covers form three rows of three: ticket i lies in row i / 3 at place i % 3. Ticket 4 is
  // thus child 1 of ticketImg1, and ticket 8 is child 2 of ticketImg2.
  EXPECT_FALSE(b.ticketImg->GetChild(0)->activeSelf()) << "its cover is off";
  // The icons empty from the last one down, so the first pick takes icon 2.
  EXPECT_EQ(Fix(w, 6)->GetChild(2)->GetComponent<Image>()->sprite, b.ticketEmpty);
  EXPECT_EQ(g.userTicket, 1);
  b.ClickTicket(4);
  b.ClickTicket(8);
  EXPECT_EQ(g.userTicket, -1);
  EXPECT_FALSE(b.ticketImg1->GetChild(1)->activeSelf());
  EXPECT_FALSE(b.ticketImg2->GetChild(2)->activeSelf());
  // The total is read before the close, which logs it and sets it back to zero.
  const int won = b.totDiaPrize;
  EXPECT_EQ(g.userDia(), dia + won) << "dia prizes reach the balance at each pick";
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(TicketButton(w, i)->GetComponent<Button>()->interactable);
  EXPECT_TRUE(Fix(w, 7)->activeSelf()) << "the offer of three more tickets";
  EXPECT_TRUE(Fix(w, 9)->activeSelf());
  EXPECT_TRUE(w.GainLogSince(logAt).empty()) << "nothing is logged before the close";

  Fix(w, 9)->GetComponent<Button>()->Click();
  EXPECT_FALSE(b.object().activeSelf());
  EXPECT_EQ(g.ballIndex, ball);
  EXPECT_EQ(std::count(g.notHaveCommonBall.begin(), g.notHaveCommonBall.end(), ball), 0);
  EXPECT_EQ(std::count(g.ballPurchaseItem.begin(), g.ballPurchaseItem.end(), ball), 1);
  auto log = w.GainLogSince(logAt);
  // The ball comes first, then one record for the dia of the other two picks together, although
  // each of them was credited when it was picked.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(AdsWorld::Record(log[0], "ball", ball, 1, "ticketevent", 0)) << log[0].dump();
  EXPECT_TRUE(AdsWorld::Record(log[1], "dia", 999, won, "ticketevent", 0)) << log[1].dump();
  EXPECT_EQ(b.totDiaPrize, 0);
  EXPECT_FALSE(w.screens().publicUi->activeSelf());
  // The checks at 0.4 s and 0.6 s enclose the half second before completion. The public screen
  // stays hidden until then.
  w.Seconds(0.4);
  EXPECT_EQ(g.saveLevel, level);
  w.Seconds(0.2);
  EXPECT_EQ(g.saveLevel, level + 1) << "completed half a second after the close";
  EXPECT_EQ(g.ticketEventCount, 1);
  EXPECT_TRUE(w.screens().publicUi->activeSelf());
  EXPECT_TRUE(b.mainCamera->GetComponent<Camera>()->enabled());
  EXPECT_TRUE(w.screens().gameCompleteUi->activeSelf());
}

TEST(TicketEvent, TheAdForThreeMoreTicketsReopensTheBoardOnceWithoutTheOffer) {
  AdsWorld w;
  w.Start();
  GameManager& g = w.game();
  w.WaitRewardedLoaded();
  Open(w);
  TicketEventManager& b = w.board();
  for (int i : {0, 1, 2}) b.ClickTicket(i);
  // Closing the board for the ad can log the dia won in the first three picks, so the test looks
  // at the last record and does not count them.
  const size_t logAt = w.GainLogText().size();
  Fix(w, 7)->GetComponent<Button>()->Click();
  EXPECT_FALSE(b.object().activeSelf());
  EXPECT_EQ(g.userTicket, -1);
  EXPECT_EQ(g.ticketEventCount, 1);
  EXPECT_EQ(w.ads().rewardPath, "TicketEvent");
  // The earned ad opens the board again by itself. Its three tickets are logged under
  // "TicketEvent", while the board's own prizes go under "ticketevent".
  ASSERT_TRUE(w.FramesUntil([&] { return b.object().activeSelf(); }));
  EXPECT_EQ(g.userTicket, 2) << "three tickets again";
  EXPECT_FALSE(w.panelUp()) << "no reward panel on this path";
  auto log = w.GainLogSince(logAt);
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(AdsWorld::Record(log.back(), "ticket", 999, 3, "TicketEvent", 0)) << log.back().dump();
  w.Frame();
  EXPECT_FALSE(w.coverUp());
  for (int i : {3, 4, 5}) b.ClickTicket(i);
  EXPECT_FALSE(Fix(w, 7)->activeSelf()) << "a board is repeated at most once";
  EXPECT_TRUE(Fix(w, 9)->activeSelf());
  EXPECT_FALSE(b.rewardAdRepeat);
  const int level = g.saveLevel;
  Fix(w, 9)->GetComponent<Button>()->Click();
  w.Seconds(0.6);
  EXPECT_EQ(g.saveLevel, level + 1);
  // Leaving for the ad counted the first board and the final close counts the second, yet the
  // level has risen by just one.
  EXPECT_EQ(g.ticketEventCount, 2) << "a board played twice counts twice";
}

TEST(TicketEvent, AnAdForMoreTicketsClosedEarlyStillCompletesTheLevel) {
  ads::SimulatedAdSettings s;
  // The simulation closes the ad before its reward, so the board is not opened again. The level
  // was held back for the ad and has to be completed all the same, or the player would be stuck
  // behind a closed board.
  s.closeEarly = true;
  AdsWorld w(s);
  w.Start();
  GameManager& g = w.game();
  w.WaitRewardedLoaded();
  const int level = g.saveLevel;
  Open(w);
  TicketEventManager& b = w.board();
  for (int i : {0, 1, 2}) b.ClickTicket(i);
  b.CloseTicketEvent(true);
  ASSERT_TRUE(w.FramesUntil([&] { return g.saveLevel == level + 1; }, 60 * 10));
  EXPECT_FALSE(b.object().activeSelf());
  EXPECT_EQ(g.userTicket, -1);
  EXPECT_TRUE(w.screens().publicUi->activeSelf());
  EXPECT_FALSE(w.coverUp());
}

}  // namespace
}  // namespace cf
