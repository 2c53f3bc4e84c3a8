// The level flow on the game controller: completing a level, what it pays, the ticket event path,
// the full-screen ad pacing, replays that give back tickets, the daily bonus level, the rate prompt
// and whole plays of a level from the shot to the result.
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/daily_bonus_manager.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/level_file.h"
#include "playfield/solutions.h"
#include "shell/ui_manager.h"
#include "tests/playfield/play_world.h"

namespace cf {
namespace {

using namespace play_test;

// n dominos far apart, so that none knocks another over.
std::vector<MapData> LooseDominos(int n) {
  // Five to a row: x runs from -3.5 to 2.5 in steps of 1.5, and the integer division i / 5 starts
  // a new row 2 further along z. Domino 7 stands at x = -0.5, z = 2.
  std::vector<MapData> out;
  for (int i = 0; i < n; ++i) out.push_back(DominoAt(-3.5f + 1.5f * (i % 5), 2.0f * (i / 5)));
  return out;
}

// Calls the domino's collision handler directly with the near fence as the other body, so a fall
// is counted at once and without running physics. An index past the last domino throws from at().
void Fall(PlayWorld& w, size_t i) {
  Collision c;
  c.gameObject = w.engine->Find("Fence_Near");
  w.game().dominoObject.at(i)->GetComponent<DominoControl>()->OnCollisionEnter(c);
}

// The button is found by its place in the interface tree, so reordering the children of gameUi
// breaks this helper.
Button* PlayButton(PlayWorld& w) {
  return w.game().uiManager->gameUi->GetChild(0)->GetComponent<Button>();
}

// Child 9 of publicUi is the ticket icon row, and k counts its places from 0. The sprite name
// tells whether a place is filled.
std::string IconSprite(PlayWorld& w, int k) {
  return w.game().uiManager->publicUi->GetChild(9)->GetChild(k)->GetComponent<Image>()->sprite;
}

TEST(Flow, TheLastOfTenDominosCompletesTheLevel) {
  PlayWorld w(LooseDominos(10));
  w.Start();
  GameManager& g = w.game();
  // Stopping one short shows that the count alone does not complete the level: it must reach the
  // number of dominos built.
  for (size_t i = 0; i < 9; ++i) Fall(w, i);
  EXPECT_EQ(g.playCompleteCount, 9);
  EXPECT_FALSE(g.gameCompleteChk) << "nine of ten";
  EXPECT_FALSE(g.IsInvoking("GameComplete"));
  EXPECT_TRUE(PlayButton(w)->interactable);
  Fall(w, 9);
  EXPECT_TRUE(g.gameCompleteChk);
  EXPECT_TRUE(g.IsInvoking("GameComplete"));
  EXPECT_FALSE(PlayButton(w)->interactable) << "the in-play button is off while completing";
  EXPECT_EQ(g.gameOverCount, 1.5f) << "the domino's own 1.5 s replaces the 5 s of the count";
  // 2.8 s is 168 frames and the 0.2 s below adds 12. The payment has to land between frames 168
  // and 180, which brackets the 2.9 s (174 frames).
  w.Seconds(0.3 + 2.5);
  EXPECT_EQ(g.saveLevel, 1);
  w.Seconds(0.2);
  EXPECT_EQ(g.saveLevel, 2) << "paid and moved on 2.9 s after the last domino";
}

TEST(Flow, ALastDominoAfterTheGameOverStillCompletes) {
  PlayWorld w(LooseDominos(2));
  w.Start();
  GameManager& g = w.game();
  // No shot is made here, so the play is marked as running by hand; otherwise there would be no
  // game over to reach.
  g.gamePlayChk = true;
  Fall(w, 0);
  // Just past the 1.5 s that a fallen domino leaves on the game-over count.
  w.Seconds(1.6);
  EXPECT_FALSE(g.gamePlayChk) << "the timer ran out: game over";
  Fall(w, 1);
  EXPECT_TRUE(g.gameCompleteChk);
  // Longer than the 2.9 s between the last domino and the payment.
  w.Seconds(3);
  EXPECT_EQ(g.saveLevel, 2) << "the completion replaces the game over";
}

TEST(Flow, TicketIconsFollowTheHeldTickets) {
  PlayWorld w(LooseDominos(1));
  w.Start();
  GameManager& g = w.game();
  for (int k = 0; k <= 2; ++k) {
    // userTicket is the index of the last ticket held, not a count: -1 means none, 0 one and 2
    // three. TicketClaimEffect fills the icon at that index.
    g.userTicket = k;
    g.TicketClaimEffect();
    EXPECT_EQ(IconSprite(w, k), g.ticketImg1);
  }
  // One call empties the whole row, whatever is held.
  g.LobbyTicketRollBack();
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(IconSprite(w, k), g.ticketImg2) << k;
}

TEST(Flow, CompletePaysTwentyPlusTheDiaOfThePlay) {
  std::vector<MapData> level = LooseDominos(1);
  // Five dia, at x = -3 to 3 along z = 6. This number matters to the cases below: a collected
  // count of 6 is more than the level holds.
  for (int i = 0; i < 5; ++i) level.push_back(Pickup(300, -3.0f + 1.5f * i, 6));
  struct Case {
    int collected;
    int paid;
  };
  // The payment is 20 plus the collected dia, so 3 gives 23 and 5 gives 25. With 6, one more than
  // was placed, the extra is dropped altogether and 20 is paid, not 25.
  for (Case c : {Case{3, 23}, Case{5, 25}, Case{6, 20}, Case{0, 20}}) {
    SCOPED_TRACE(c.collected);
    PlayWorld w(level);
    std::vector<std::string> lines;
    Trace::Enable(true);
    // Set before Start so that the sink is in place for the whole run; the PlayWorld destructor
    // takes it out again.
    Trace::SetSink([&](const std::string& line) { lines.push_back(line); });
    w.Start();
    GameManager& g = w.game();
    g.SetUserDia(100);
    // The shown balance is compared by its change, so the test does not depend on how it relates
    // to the 100 set above.
    const int shown = g.tempUserDia;
    g.gameDiaCount = c.collected;
    g.Complete();
    EXPECT_EQ(g.userDia(), 100 + c.paid);
    EXPECT_EQ(g.tempUserDia - shown, c.paid);
    EXPECT_EQ(g.saveLevel, 2);
    ASSERT_FALSE(lines.empty());
    // The completion must be the last thing traced by Complete(), and it carries the amount paid,
    // not the new balance.
    EXPECT_NE(lines.back().find("\"event\":\"complete\""), std::string::npos);
    EXPECT_NE(lines.back().find("\"dia\":" + std::to_string(c.paid)), std::string::npos) << lines.back();
    // The text counts up over time, so it is read after the count has had time to finish.
    w.Seconds(1.5);
    EXPECT_EQ(g.DiaText->text, std::to_string(g.tempUserDia)) << "the counter ends on the balance";
  }
}

TEST(Flow, ThreeTicketsOpenTheTicketEventInsteadOfPaying) {
  PlayWorld w(LooseDominos(2));
  w.Start();
  GameManager& g = w.game();
  // Index 2 means that all three places are held, which is what sends the completion to the ticket
  // event.
  g.userTicket = 2;
  ASSERT_FALSE(g.ticketEvent->activeSelf());
  Fall(w, 0);
  Fall(w, 1);
  // The same bracket as for a paid level: still closed at 2.8 s, open by 3.0 s.
  w.Seconds(2.8);
  EXPECT_FALSE(g.ticketEvent->activeSelf());
  w.Seconds(0.2);
  EXPECT_TRUE(g.ticketEvent->activeSelf()) << "2.9 s after the last domino";
  // Three more seconds show that opening the event does not pay the level in the background.
  w.Seconds(3);
  EXPECT_EQ(g.saveLevel, 1) << "the ticket event pays the level when it ends";
}

TEST(Flow, FullScreenAdsComeEveryFifthPressFromLevelFive) {
  PlayWorld w(LooseDominos(1));
  for (int n = 2; n <= 6; ++n) w.WriteLevel(n, LooseDominos(2));
  w.Start();
  GameManager& g = w.game();
  g.saveLevel = 3;
  for (int i = 1; i <= 6; ++i) {
    // A rebuild makes a new ball, so a changed pointer means that the level was built again. The
    // old pointer is just compared, never followed.
    Object* before = g.tempBall.Get();
    g.GoRePlay(0);
    w.Frame();
    EXPECT_NE(g.tempBall.Get(), before) << "replay " << i << " at level 3 rebuilds at once";
    EXPECT_EQ(g.playcount, i) << "below level 5 the count goes on";
  }
  // The count stands at 6 by now. It was not reset below level 5, so the very next press is
  // already due for an ad.
  g.saveLevel = 5;
  Object* before = g.tempBall.Get();
  g.GoRePlay(0);
  w.Frame();
  EXPECT_EQ(g.playcount, 0) << "the first press at level 5 after five shows the ad";
  EXPECT_EQ(g.tempBall.Get(), before) << "the ad's own path replays, not the button";
  // The log line would mean that the press found no ad object in the scene, and the reset count
  // would then prove nothing.
  EXPECT_FALSE(w.engine->log().Contains("There's no active Admob object"));
  // After the reset a new round begins: next-level presses share the count with replays, reach 1
  // to 4 without an ad, and the fifth sets it back to 0.
  for (int i = 1; i <= 4; ++i) {
    g.GoNextLevel();
    w.Frame();
    EXPECT_EQ(g.playcount, i);
  }
  before = g.tempBall.Get();
  g.GoNextLevel();
  w.Frame();
  EXPECT_EQ(g.playcount, 0);
  EXPECT_EQ(g.tempBall.Get(), before);
}

// Both passes claim a second ticket during a play and then press replay. They differ in whether
// that press is the one that shows the ad.
TEST(Flow, ReplayDuringAPlayGivesBackItsTicketUnlessAnAdIntervenes) {
  for (bool ad : {false, true}) {
    SCOPED_TRACE(ad);
    std::vector<MapData> level = LooseDominos(1);
    level.push_back(Pickup(400, 2, -4));
    PlayWorld w(level);
    // The ad pass sets the saved level to 5, so a level of that number has to exist for the replay
    // to build.
    w.WriteLevel(5, level);
    w.Start();
    GameManager& g = w.game();
    if (ad) {
      g.saveLevel = 5;
      // Four presses already counted make the replay below the fifth, and level 5 is the first
      // level with ads.
      g.playcount = 4;
    }
    g.userTicket = 0;  // one ticket held from before
    g.TicketClaimEffect();
    // Starts a real play, since the ticket has to be claimed while one is running. The ticket
    // itself is taken by the crate, so the path of the ball does not matter.
    w.Shot(-50, -150);
    ASSERT_TRUE(g.gamePlayChk);
    Object& crate = w.engine->CreateObject("Crate");
    crate.transform().SetPosition(Vec3(2, 2.5f, -4));
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>().size = Vec3(0.3f);
    w.Seconds(0.6);
    // Asserted rather than expected: without a second ticket claimed, the checks on giving it back
    // would be empty.
    ASSERT_EQ(g.userTicket, 1);
    ASSERT_EQ(IconSprite(w, 1), g.ticketImg1);
    w.engine->Destroy(&crate);  // or it would take the rebuilt ticket again
    w.Frame();
    g.GoRePlay(1);
    w.Frame();
    if (!ad) {
      // Back from index 1 to index 0: the ticket of this play goes, and the earlier one is
      // untouched.
      EXPECT_EQ(g.userTicket, 0);
      EXPECT_EQ(IconSprite(w, 1), g.ticketImg2);
      EXPECT_EQ(IconSprite(w, 0), g.ticketImg1) << "the ticket held before stays";
      EXPECT_FALSE(g.gamePlayChk);
      EXPECT_EQ(g.tempClaimTicket, 0) << "a fresh play";
    } else {
      EXPECT_EQ(g.userTicket, 1) << "on the ad's path the ticket stays held";
      EXPECT_EQ(g.playcount, 0);
    }
  }
}

TEST(Flow, NextLevelToFourOpensTheDailyBonus) {
  PlayWorld w(LooseDominos(1));
  w.WriteLevel(4, LooseDominos(1));
  w.WriteLevel(5, LooseDominos(1));
  w.Start();
  GameManager& g = w.game();
  Object& bonus = g.DailyBonusManager->object();
  // Switched off by hand so that whatever shows afterwards was opened by NextLevel.
  bonus.SetActive(false);
  // saveLevel is the level being entered. Level 5 is tried first, so the bonus is shown to belong
  // to level 4 and not to every next level.
  g.saveLevel = 5;
  g.NextLevel();
  EXPECT_FALSE(bonus.activeSelf());
  g.saveLevel = 4;
  g.NextLevel();
  EXPECT_TRUE(bonus.activeSelf());
}

TEST(Flow, RatePromptWaitsForAnotherDayAndOpensOnce) {
  struct Case {
    std::string saved;
    DateTime now;
    bool opens;
  };
  // The saved stamp is compared by calendar day, not by elapsed hours: 13.5 hours on the same day
  // do not open the prompt, while a step past midnight does. A saved day later than the clock's
  // does not count as another day.
  const Case cases[] = {
      {"2026/03/14 09:30:00", {2026, 3, 14, 23, 0, 0}, false},  // the same day as the save
      {"2026/03/14 09:30:00", {2026, 3, 15, 0, 10, 0}, true},   // the next day, even minutes later
      {"2026/03/15 12:10:00", {2026, 3, 14, 12, 0, 0}, false},  // a clock set back
      {"", {2026, 3, 20, 10, 0, 0}, false},                     // a first run: no stamp, no prompt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    PlayWorld w(LooseDominos(1), c.now);
    w.Start();
    GameManager& g = w.game();
    Object& prompt = *g.uiManager->ratePopUi;
    g.saveDate = c.saved;
    // Three ticket events are enough for the prompt; the last part of the test shows that two are
    // not.
    g.ticketEventCount = 3;
    g.NextLevel();
    g.NextLevel();
    EXPECT_FALSE(prompt.activeSelf()) << "not before the third next-level entry";
    g.NextLevel();
    EXPECT_EQ(prompt.activeSelf(), c.opens);
    EXPECT_EQ(g.todayRatePop, c.opens);
    // Closed by hand, or a prompt left open could not be told from one opened a second time.
    prompt.SetActive(false);
    g.NextLevel();
    EXPECT_FALSE(prompt.activeSelf()) << "at most once per run";
  }
  // Too few ticket events: no prompt at all.
  PlayWorld w(LooseDominos(1), {2026, 3, 16, 10, 0, 0});
  // The clock is two days past the stamp here and there are four entries, so the low event count
  // is the one condition not met.
  w.Start();
  w.game().saveDate = "2026/03/14 09:30:00";
  w.game().ticketEventCount = 2;
  for (int i = 0; i < 4; ++i) w.game().NextLevel();
  EXPECT_FALSE(w.game().uiManager->ratePopUi->activeSelf());
}

TEST(Flow, LevelTestInputReadsADecimalLevel) {
  PlayWorld w(LooseDominos(1));
  w.WriteLevel(12, LooseDominos(3));
  w.Start();
  GameManager& g = w.game();
  InputField* field = g.uiManager->publicUi->GetChild(7)->GetComponentInChildren<InputField>(true);
  ASSERT_NE(field, nullptr);
  // Text that is not a number leaves the level as it was.
  field->text = "abc";
  g.LevelTestInput();
  EXPECT_EQ(g.saveLevel, 1);
  field->text = "12";
  g.LevelTestInput();
  EXPECT_EQ(g.saveLevel, 12);
  EXPECT_EQ(g.dominoObject.size(), 3u) << "level 12 is built";
  // A level no save could hold is not taken: 0 or -5 would build an empty level for ever.
  for (const char* bad : {"0", "-5", "1000001", "2147483648"}) {
    // 2147483648 is one more than a 32-bit int can hold, so it has to be refused while parsing and
    // must not wrap to a negative level.
    field->text = bad;
    g.LevelTestInput();
    EXPECT_EQ(g.saveLevel, 12) << bad;
  }
}

TEST(Flow, TheLevelNumberStaysBetweenOneAndTheHighestLevel) {
  PlayWorld w(LooseDominos(1));
  w.Start();
  GameManager& g = w.game();
  g.saveLevel = kHighestLevel;
  // Complete() normally adds one to the level; at the top it must leave the number alone, and so
  // must the test button below.
  g.Complete();
  EXPECT_EQ(g.saveLevel, kHighestLevel) << "finishing the highest level stays there";
  g.LevelTestNextLevel();
  EXPECT_EQ(g.saveLevel, kHighestLevel);
  g.saveLevel = 1;
  g.LevelTestPreLevel();
  EXPECT_EQ(g.saveLevel, 1);
  EXPECT_EQ(g.dominoObject.size(), 1u) << "level 1 is built again";
}

// ---- Whole plays ---------------------------------------------------------------------------------

// A line of dominos straight ahead of the ball, each close enough to topple the next.
std::vector<MapData> Chain(int n, float z0 = -2) {
  // Spaced 0.75 along z at x = 0: eight dominos from z0 = -2 reach z = 3.25.
  std::vector<MapData> out;
  for (int i = 0; i < n; ++i) out.push_back(DominoAt(0, z0 + 0.75f * i));
  return out;
}

struct PlayResult {
  std::vector<std::string> events;
  int level = 0;
};

// Plays one shot on a fresh world and returns the names of the traced events in order, with the
// level saved at the end.
PlayResult PlayShot(const std::vector<MapData>& level, float dx, float dy) {
  PlayWorld w(level);
  PlayResult r;
  Trace::Enable(true);
  Trace::SetSink([&](const std::string& line) {
    // The searched text is 9 characters long, so the name starts at at + 9 and runs to the next
    // quote: "event":"launch" yields launch. Each traced line is expected to have this field.
    const auto at = line.find("\"event\":\"");
    r.events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
  });
  w.Start();
  w.Shot(dx, dy);
  w.PlayOut();
  r.level = w.game().saveLevel;
  return r;
}

int Count(const std::vector<std::string>& events, const std::string& name) {
  return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// A drag down the screen sends the ball up the field into the chain. Exactly eight domino events
// means that none is counted twice.
TEST(FlowPlay, AStraightShotDownTheChainCompletesTheLevel) {
  PlayResult r = PlayShot(Chain(8), 0, -150);
  EXPECT_EQ(Count(r.events, "launch"), 1);
  EXPECT_EQ(Count(r.events, "domino"), 8);
  EXPECT_EQ(Count(r.events, "complete"), 1);
  EXPECT_EQ(Count(r.events, "gameover"), 0);
  EXPECT_EQ(r.level, 2);
}

TEST(FlowPlay, AShotIntoTheNearFenceLoses) {
  // Half strength up the screen: back into the near fence, which takes most of the power.
  PlayResult r = PlayShot(Chain(8, 2), 0, 55);
  EXPECT_EQ(Count(r.events, "launch"), 1);
  EXPECT_GE(Count(r.events, "contact"), 1);
  EXPECT_EQ(Count(r.events, "complete"), 0);
  EXPECT_EQ(Count(r.events, "gameover"), 1);
  EXPECT_EQ(r.level, 1);
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

using namespace play_test;

// The resources folder is a macro that the build has to define.
std::filesystem::path ShippedLevel(int n) {
  return std::filesystem::path(CHAINFALL_RESOURCES_DIR) / "Data" / ("Level_" + std::to_string(n) + ".json");
}

// The stored winning shot of each shipped level.
TEST(FlowPlay, ShippedLevelsCompleteWithTheirKnownShots) {
  Log log;
  const std::vector<KnownShot> shots = LoadSolutions(SolutionsFile(CHAINFALL_RESOURCES_DIR), log);
  ASSERT_GE(shots.size(), 10u);
  // The message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  for (const KnownShot& k : shots) {
    SCOPED_TRACE(k.level);
    ASSERT_TRUE(std::filesystem::exists(ShippedLevel(k.level)));
    PlayWorld w;
    // Copied in as level 1 because a fresh game starts there. Saved level 2 then proves completion
    // whichever level is under test.
    w.CopyLevel(1, ShippedLevel(k.level));
    w.Start();
    const int dominos = static_cast<int>(w.game().dominoObject.size());
    ASSERT_GT(dominos, 0);
    // Inside the default window, the way a player can drag it.
    const Vec2 end = w.ballPoint() + k.shot.drag;
    EXPECT_TRUE(end.x >= 0 && end.x <= 540 && end.y >= 0 && end.y <= 960) << k.shot.ToText();
    // A stored shot has a press time as well as a drag, so the field runs that long before the
    // finger goes down.
    w.Seconds(k.shot.pressAt);
    w.Shot(k.shot.drag.x, k.shot.drag.y);
    w.PlayOut();
    EXPECT_EQ(w.game().playCompleteCount, dominos);
    EXPECT_EQ(w.game().saveLevel, 2) << "completed and paid";
  }
}

// A player who aims for a while shoots into a field that has gone to sleep: the ball and the
// dominos wake when the shot reaches them.
TEST(FlowPlay, AShotIntoAFieldAtRestStillCompletes) {
  PlayWorld w;
  w.CopyLevel(1, ShippedLevel(1));
  w.Start();
  w.Seconds(3);
  // Without this check the test could pass on a field that never slept, and waking would go
  // untested.
  ASSERT_TRUE(w.body()->isSleeping());
  for (auto& d : w.game().dominoObject) ASSERT_TRUE(d->GetComponent<Rigidbody>()->isSleeping());
  w.Shot(0, -150);
  w.PlayOut();
  EXPECT_EQ(w.game().playCompleteCount, static_cast<int>(w.game().dominoObject.size()));
  EXPECT_EQ(w.game().saveLevel, 2);
}

TEST(FlowPlay, AShotIntoTheNearFenceLosesAShippedLevel) {
  PlayWorld w;
  w.CopyLevel(1, ShippedLevel(1));
  w.Start();
  w.Shot(0, 55);
  // Makes sure that the play began, so that the false below means it ended.
  ASSERT_TRUE(w.game().gamePlayChk);
  w.PlayOut();
  EXPECT_FALSE(w.game().gamePlayChk);
  EXPECT_FALSE(w.game().gameCompleteChk);
  EXPECT_LT(w.game().playCompleteCount, static_cast<int>(w.game().dominoObject.size()));
  EXPECT_EQ(w.game().saveLevel, 1);
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

using namespace play_test;

// The field of the next level is built while the last one's dominos are still going; none of the
// new dominos may count before the player shoots.
TEST(FlowPlay, TheNextLevelWaitsForItsShot) {
  // Both ways of leaving the result are tried, each in a fresh world.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "next level" : "replay");
    PlayWorld w;
    // The same file twice: the new dominos stand where the fallen ones lie.
    w.CopyLevel(1, ShippedLevel(1));
    w.CopyLevel(2, ShippedLevel(1));
    w.Start();
    w.Shot(0, -150);
    w.PlayOut();
    ASSERT_EQ(w.game().saveLevel, 2);
    w.Seconds(0.5);
    if (pass == 0)
      w.game().GoNextLevel();
    else
      w.game().GoRePlay(0);
    // Longer than the 2.9 s a completion takes to pay, so a wrongly counted field would have moved
    // the saved level to 3.
    w.Seconds(4);
    EXPECT_EQ(w.game().playCompleteCount, 0);
    EXPECT_FALSE(w.game().gameCompleteChk);
    EXPECT_EQ(w.game().saveLevel, 2);
  }
}

}  // namespace
}  // namespace cf
