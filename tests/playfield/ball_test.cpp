// The ball: aiming from the ball's screen point, the guide line, the launch threshold, the pushes and
// the contact rules, on the real game scene and real physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/line_renderer.h"
#include "tests/playfield/play_world.h"

namespace cf {
namespace {

using namespace play_test;
using Access = PlayerControlTestAccess;

// Horizontal speed of the ball.
float FlatSpeed(const Rigidbody& body) {
  const Vec3 v = body.velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

TEST(Ball, TapLaunchesNothing) {
  PlayWorld w;
  w.Start();
  ASSERT_NE(w.control(), nullptr);
  const Vec2 p = w.ballPoint() + Vec2(0, -120);
  w.Touch(p, true);
  w.Touch(p, true);
  w.Touch(p, false);
  w.Frame(10);
  EXPECT_FALSE(w.game().gamePlayChk);
  EXPECT_FALSE(w.control()->Launched());
  EXPECT_LT(FlatSpeed(*w.body()), 1e-3f);
  EXPECT_EQ(w.guide()->positionCount(), 0) << "a tap never draws the guide line";
}

TEST(Ball, DragBackToItsStartLaunchesNothingAndKeepsTheGuideLine) {
  PlayWorld w;
  w.Start();
  const Vec2 p = w.ballPoint() + Vec2(0, -60);
  w.Touch(p, true);
  for (int i = 1; i <= 6; ++i) w.Touch(p + Vec2(0, -30.0f * i), true);
  for (int i = 5; i >= 0; --i) w.Touch(p + Vec2(0, -30.0f * i), true);
  w.Touch(p, false);
  w.Frame(10);
  EXPECT_FALSE(w.game().gamePlayChk);
  EXPECT_FALSE(w.control()->Launched());
  EXPECT_LT(FlatSpeed(*w.body()), 1e-3f);
  EXPECT_TRUE(w.guide()->enabled()) << "the guide line stays until the next drag";
  EXPECT_GE(w.guide()->positionCount(), 2);
}

TEST(Ball, LinePowerGrowsWithTheDragFromTheBallsScreenPoint) {
  PlayWorld w;
  w.Start();
  const Vec3 start = w.game().cameraPos;
  ASSERT_GT(start.z, 1) << "the start point lies in front of the camera";
  const float s = w.perReference();
  EXPECT_FLOAT_EQ(s, 0.5f) << "a 540-pixel-wide screen shows the 1080-wide interface at half size";
  // The press is elsewhere: the drag is measured from the ball's screen point, not from the press,
  // in the interface's reference pixels.
  for (float d : {0.0f, 62.5f, 125.0f, 160.0f}) {
    SCOPED_TRACE(d);
    const Vec2 end = w.ballPoint() + Vec2(0, -d);
    w.Touch(w.ballPoint() + Vec2(40, -70), true);
    w.Touch(end, true);
    const float expected = std::min(std::sqrt(d / s * d / s + start.z * start.z) / 250.0f, 1.0f);
    EXPECT_NEAR(w.control()->LinePower(), expected, 1e-4f);
    // Let go back over the press point so that nothing launches between cases.
    w.Touch(w.ballPoint() + Vec2(40, -70), true);
    w.Touch(w.ballPoint() + Vec2(40, -70), false);
  }
  EXPECT_NEAR(std::min(std::sqrt(125.0f * 125.0f + start.z * start.z) / 250.0f, 1.0f), 0.5f, 0.02f)
      << "half strength at half the full drag";
}

// The same share of the screen gives the same strength on any window: the full drag is a quarter
// of the width (250 of the interface's 1080 reference pixels), and a straight-back drag from the
// ball reaches it inside the window.
TEST(Ball, FullStrengthIsTheSameShareOfEveryScreenAndFitsInsideIt) {
  for (auto [width, height] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920}}) {
    SCOPED_TRACE(width);
    Screen::SetSize(width, height);
    PlayWorld w;
    w.Start();
    const float full = w.DragForPower(1);
    EXPECT_NEAR(full / width, 250.0f / 1080, 0.01f);
    EXPECT_LT(full, w.ballPoint().y) << "full strength straight back stays above the screen's bottom";
    const Vec2 end = w.ballPoint() + Vec2(0, -(full + 1));
    w.Touch(w.ballPoint(), true);
    w.Touch(end, true);
    EXPECT_FLOAT_EQ(w.control()->LinePower(), 1.0f);
    w.Touch(w.ballPoint(), true);
    w.Touch(w.ballPoint(), false);
  }
  Screen::SetSize(540, 960);
}

TEST(Ball, GuideLineHasTwoPointsInTheOpenAndThreeWithABounce) {
  PlayWorld w;
  w.Start();
  const Vec3 g = w.ball()->transform().position();
  // Dragging down aims into the empty field: a short ray hits nothing.
  w.Touch(w.ballPoint() + Vec2(0, -10), true);
  w.Touch(w.ballPoint() + Vec2(0, -40), true);
  ASSERT_TRUE(w.guide()->enabled());
  ASSERT_EQ(w.guide()->positionCount(), 2);
  const float reach = 7 * w.control()->LinePower();
  EXPECT_NEAR(glm::distance(w.guide()->GetPosition(0), g), 0, 1e-4f);
  const Vec3 end = w.guide()->GetPosition(1);
  EXPECT_NEAR(end.y, g.y, 1e-4f);
  EXPECT_NEAR(glm::distance(end, g), reach, 1e-3f);
  EXPECT_GT(end.z, g.z) << "the ball goes away from the drag";

  // Dragging up and to the side aims at the near fence: the line bounces once.
  w.Touch(w.ballPoint() + Vec2(-120, 160), true);
  ASSERT_EQ(w.guide()->positionCount(), 3);
  const Vec3 hit = w.guide()->GetPosition(1);
  EXPECT_NEAR(hit.z, -field::kFieldHalfDepth, 0.02f) << "the hit lies on the near fence's face";
  const Vec3 third = w.guide()->GetPosition(2);
  EXPECT_FLOAT_EQ(third.y, g.y) << "the bounce is drawn at the start height";
  EXPECT_GT(third.z, hit.z) << "the bounce turns back into the field";
  w.Touch(w.ballPoint() + Vec2(-120, 160), false);
}

TEST(Ball, ReleaseAtOrBelowTheThresholdLeavesTheBallWaiting) {
  PlayWorld w;
  w.Start();
  // linePower 0.17: below the 0.18 threshold.
  const float d = w.DragForPower(0.17f);
  ASSERT_TRUE(std::isfinite(d)) << "the start point's depth alone is below the threshold";
  w.Shot(0, -d);
  w.Frame(10);
  EXPECT_FALSE(w.game().gamePlayChk);
  EXPECT_FALSE(w.guide()->enabled()) << "a refused release hides the guide line";
  EXPECT_LT(FlatSpeed(*w.body()), 1e-3f);
}

TEST(Ball, FirstPushIsNeverScaledEvenWithLittleFlightTime) {
  PlayWorld w;
  w.Start();
  // linePower 0.3: 0.75 s of flight, under the 0.8 s at which later pushes shrink.
  const float d = w.DragForPower(0.3f);
  w.Shot(0, -d);
  ASSERT_TRUE(w.game().gamePlayChk);
  const float lp = w.control()->LinePower();
  ASSERT_NEAR(lp, 0.3f, 1e-3f);
  EXPECT_LE(2.5f * lp, 0.8f);
  float speed = 0;
  for (int i = 0; i < 3 && speed == 0; ++i) {
    w.Frame();
    speed = FlatSpeed(*w.body());
  }
  const float expected = lp * 65 * 0.02f / w.body()->mass;
  EXPECT_NEAR(speed, expected, expected * 0.06f);
  EXPECT_GT(w.body()->velocity().z, 0);
}

TEST(Ball, FullStrengthDragCrossesTheFieldInAboutASecond) {
  PlayWorld w;
  w.Start();
  w.Shot(0, -150);
  ASSERT_NEAR(w.control()->LinePower(), 1, 1e-6f);
  double t = 0;
  while (t < 3 && w.ball()->transform().position().z < field::kFieldHalfDepth - 1) {
    w.Frame();
    t += 1.0 / 60;
  }
  EXPECT_GT(t, 0.7);
  EXPECT_LT(t, 1.3) << "from the start point to the far fence";
}

TEST(Ball, FirstDominoLayerContactStopsTheBallAndSetsTheTimerToOne) {
  PlayWorld w;
  w.Start();
  // A plain block on the domino layer: only the ball reacts to the contact.
  Object& block = w.engine->CreateObject("Block");
  block.layer = w.engine->layers().NameToLayer("Domino");
  block.transform().SetPosition(Vec3(0, 0.9f, -3));
  block.AddComponent<BoxCollider>().size = Vec3(2, 0.8f, 0.4f);
  w.Shot(0, -150);
  ASSERT_GT(w.control()->PowerTime(), 2);
  for (int i = 0; i < 120 && !w.control()->Stopped(); ++i) w.Frame();
  ASSERT_TRUE(w.control()->Stopped());
  EXPECT_LE(w.control()->PowerTime(), 0);
  EXPECT_LE(w.game().gameOverCount, 1.0f);
  EXPECT_GT(w.game().gameOverCount, 1.0f - 2.0f / 60);
  w.Frame(2);
  EXPECT_LT(FlatSpeed(*w.body()), 0.5f) << "the ball loses its speed at the domino";
  w.Seconds(1.6);
  EXPECT_TRUE(w.body()->isKinematic()) << "frozen 1.5 s after the stop";
}

TEST(Ball, FirstFenceContactLowersPowerByItsFlightTimeLeft) {
  struct Case {
    float drag;  // pixels up: aims at the near fence
    float power;
  };
  for (Case c : {Case{400, 65 - 16.0f}, Case{0, 65 * 0.3f}}) {
    PlayWorld w;
    w.Start();
    // A drag of 0 stands for linePower 0.5 (1.25 s of flight, under 1.4 s).
    const float dy = c.drag > 0 ? c.drag : w.DragForPower(0.5f);
    w.Shot(0, dy);
    ASSERT_TRUE(w.game().gamePlayChk);
    for (int i = 0; i < 60 && w.control()->CrashCount() == 0; ++i) w.Frame();
    ASSERT_EQ(w.control()->CrashCount(), 1);
    EXPECT_NEAR(w.control()->power, c.power, 1e-4f) << c.drag;
    EXPECT_GT(w.control()->Direction().z, 0) << "the run is reflected back into the field";
  }
}

TEST(Ball, ContactRulesForPower) {
  PlayWorld w;
  w.Start();
  Object* fence = w.engine->Find("Fence_Near");
  ASSERT_NE(fence, nullptr);
  PlayerControl& ball = *w.control();
  Collision hit;
  hit.gameObject = fence;
  hit.collider = fence->GetComponent<Collider>();
  ContactPoint c;
  c.point = Vec3(0, 0.9f, -9);
  c.normal = Vec3(0, 0, 1);
  hit.contacts.push_back(c);
  struct Case {
    int crash;
    float timeLeft;
    float power;
  };
  const Case cases[] = {
      {0, 1.4f, 65 * 0.3f}, {0, 1.41f, 65 - 16.0f}, {1, 0.5f, 65 - 16.0f}, {1, 2.0f, 65 - 16.0f},
      {2, 0.8f, 65 * 0.2f}, {2, 0.81f, 65 - 16.0f}, {7, 0.1f, 65 * 0.2f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.crash << " " << k.timeLeft);
    ball.power = 65;
    Access::crashChk(ball) = k.crash;
    Access::powerTime(ball) = k.timeLeft;
    Access::firePos(ball) = Vec3(0, 0.9f, -7.8f);
    ball.OnCollisionEnter(hit);
    EXPECT_NEAR(ball.power, k.power, 1e-4f);
    EXPECT_EQ(ball.CrashCount(), k.crash + 1);
    EXPECT_NEAR(ball.Direction().z, 1, 1e-4f) << "straight back off the fence";
  }
  // Any other layer leaves the power and sets the timer to 1; the floor is not a contact at all.
  Object& other = w.engine->CreateObject("Other");
  hit.gameObject = &other;
  ball.power = 65;
  Access::powerTime(ball) = 1;
  Access::crashChk(ball) = 0;
  w.game().gameOverCount = 4;
  ball.OnCollisionEnter(hit);
  EXPECT_EQ(ball.power, 65);
  EXPECT_EQ(w.game().gameOverCount, 1);
  EXPECT_EQ(ball.CrashCount(), 1);
  other.layer = w.engine->layers().NameToLayer("Floor");
  ball.OnCollisionEnter(hit);
  EXPECT_EQ(ball.CrashCount(), 1);
}

TEST(Ball, PassingThroughADiaCountsIt) {
  PlayWorld w({Pickup(300, 0, -4)});
  w.Start();
  w.Shot(0, -150);
  w.Frame(30);
  EXPECT_EQ(w.game().gameDiaCount, 1) << "the ball passed through the dia";
}

TEST(Ball, LeavingTheFieldEndsTheRun) {
  PlayWorld w;
  w.Start();
  w.Shot(0, -150);
  ASSERT_TRUE(w.game().gamePlayChk);
  // Knocked out over the fences: it drops into the zone under the floor.
  w.ball()->transform().SetPosition(Vec3(0, -3.5f, 0));
  w.Frame(3);
  EXPECT_FALSE(w.ball()->activeSelf());
  EXPECT_GT(w.game().gameOverCount, 1.4f);
  EXPECT_LE(w.game().gameOverCount, 1.5f);
  w.Seconds(1.6);
  EXPECT_FALSE(w.game().gamePlayChk) << "the play is lost";
  EXPECT_FALSE(w.game().gameCompleteChk);
}

}  // namespace
}  // namespace cf
