/*
 * Steps a bare engine by hand, mostly at 1/60 s a frame, to pin down when coroutines resume, what
 * ends them and what an exception inside one leaves behind. Waiter supplies the routines for the
 * timing and stopping tests and records their progress in plain fields, which the tests read
 * between frames. Time passes only through engine.Frame, so every expected count follows from the
 * number of frames run.
 */
#include <gtest/gtest.h>

#include "tests/core/recorder.h"

namespace cf::test {
namespace {

struct Waiter : Component {
  // Stays at -1 until the wait ends, so a routine that never resumed is not mistaken for one
  // resumed in frame 0.
  long long resumedFrame = -1;
  int ticks = 0;
  WaitForSeconds delay{0.3f};
  Routine WaitOnce(float seconds) {
    co_await WaitSeconds{seconds};
    resumedFrame = engine().time().frameCount;
  }
  Routine Ticker() {
    for (;;) {
      co_await delay;  // the same wait object, awaited again and again
      ++ticks;
    }
  }
  Routine Nested() {
    co_await WaitOnce(0.1f);
    ++ticks;
  }
};

TEST(Routines, ThreeTenthsOfASecondResumesInFrameEighteenAtSixtyFps) {
  Engine engine;
  auto& w = engine.CreateObject("W").AddComponent<Waiter>();
  w.StartCoroutine(w.WaitOnce(0.3f));
  for (int i = 0; i < 40; ++i) engine.Frame(1 / 60.0f);
  EXPECT_EQ(w.resumedFrame, 18);
}

TEST(Routines, ReusableWaitAndNestedRoutines) {
  Engine engine;
  auto& w = engine.CreateObject("W").AddComponent<Waiter>();
  w.StartCoroutine(w.Ticker());
  for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.0f);
  // Waits of 18 frames end near frames 18, 36 and 54; a fourth would need 72.
  EXPECT_EQ(w.ticks, 3);
  w.StopAllCoroutines();
  w.ticks = 0;
  w.StartCoroutine(w.Nested());
  // 0.1 s is six frames. On the sixth, the inner routine ends and the outer one continues within
  // that same frame.
  for (int i = 0; i < 5; ++i) engine.Frame(1 / 60.0f);
  EXPECT_EQ(w.ticks, 0);
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(w.ticks, 1);
  EXPECT_EQ(w.RoutineCount(), 0);
}

TEST(Routines, DisablingStopsThemAndInactiveCannotStart) {
  Engine engine;
  Object& o = engine.CreateObject("W");
  auto& w = o.AddComponent<Waiter>();
  w.StartCoroutine(w.Ticker());
  engine.Frame(1 / 60.0f);
  w.SetEnabled(false);
  EXPECT_EQ(w.RoutineCount(), 0);
  w.SetEnabled(true);
  for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.0f);
  EXPECT_EQ(w.ticks, 0);
  o.SetActive(false);
  // An id of 0 means nothing was started.
  EXPECT_EQ(w.StartCoroutine(w.Ticker()), 0);
  EXPECT_EQ(engine.log().Count("is inactive"), 1);
}

TEST(Routines, AFailingRoutineIsLoggedNotThrown) {
  Engine engine;
  struct Thrower : Component {
    Routine Boom() {
      co_await NextFrame{};
      throw std::runtime_error("no level data");
    }
  };
  auto& t = engine.CreateObject("T").AddComponent<Thrower>();
  t.StartCoroutine(t.Boom());
  engine.Frame(1 / 60.0f);
  engine.Frame(1 / 60.0f);
  EXPECT_TRUE(engine.log().Contains("no level data"));
  EXPECT_EQ(t.RoutineCount(), 0);
}

}  // namespace
}  // namespace cf::test
