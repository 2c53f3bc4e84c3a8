// The dominos: what counts as a strike, the forces it adds, the colour change with its steps, the
// object modes, the freeze and the vibration pacing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "tests/playfield/play_world.h"

namespace cf {
namespace {

using namespace play_test;

// The index follows the order of the rows given to PlayWorld, so row 0 is DominoNo(w, 0). An index
// past the end throws from at(); the component pointer is used without a null check.
DominoControl& DominoNo(PlayWorld& w, size_t i) {
  return *w.game().dominoObject.at(i)->GetComponent<DominoControl>();
}

// A contact from `by`, as the physics world reports it.
void Strike(DominoControl& d, Object& by) {
  // The handler is called directly, with no physics step, so its immediate effects can be checked
  // on the next line. The contacts list stays empty: only the object and its collider are filled
  // in.
  Collision c;
  c.gameObject = &by;
  c.collider = by.GetComponent<Collider>();
  d.OnCollisionEnter(c);
}

// Child 0 of the domino is the model. Under it, child 0 is the centre part and child 1 the frame
// part, so these two helpers depend on that child order.
Material& Centre(DominoControl& d) {
  return d.object().GetChild(0)->GetChild(0)->GetComponent<MeshRenderer>()->material();
}
Material& FrameOf(DominoControl& d) {
  return d.object().GetChild(0)->GetChild(1)->GetComponent<MeshRenderer>()->material();
}

void ExpectColor(Color got, Color want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

// The share is not clamped, because the colour steps run past the end colour. At t = 1.25, red to
// blue gives r = -0.25 and b = 1.25.
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

TEST(Domino, TilesAndObstaclesDoNotCount) {
  // A domino on the floor (a tile) leaning on a block (an obstacle) from the start.
  PlayWorld w({DominoAt(0, 0), Obstacle("Block_Small", Vec3(0, 0.9f, 0.49f))});
  w.Start();
  // Real physics runs for a second, so the floor and block contacts have time to be reported
  // before the count is read.
  w.Seconds(1);
  EXPECT_EQ(w.game().playCompleteCount, 0);
  EXPECT_FALSE(DominoNo(w, 0).collisionChk);
}

TEST(Domino, BallStrikeCountsOnceWithDownwardForceButNoTorque) {
  // Two dominos in a row along z, the first one in the ball's path.
  PlayWorld w({DominoAt(0, -4), DominoAt(0, -3.3f)});
  w.Start();
  // The ball hits the first domino, which then falls onto the second 0.7 further along z. That
  // gives one strike of each kind in a single run.
  w.Shot(0, -150);
  w.Seconds(3);
  EXPECT_EQ(w.game().playCompleteCount, 2) << "each domino is counted once, whatever it touches next";
  auto* first = w.game().dominoObject[0]->GetComponent<ConstantForce>();
  auto* second = w.game().dominoObject[1]->GetComponent<ConstantForce>();
  EXPECT_EQ(first->force, Vec3(0, -6, 0));
  EXPECT_EQ(first->relativeTorque, Vec3(0)) << "struck by the ball: no turning force";
  EXPECT_EQ(second->force, Vec3(0, -6, 0));
  EXPECT_EQ(second->relativeTorque, Vec3(1, 0, 1)) << "struck by a domino: the turning force too";
  // A later contact changes nothing.
  Strike(DominoNo(w, 1), *w.game().dominoObject[0]);
  // The second domino was already counted, so striking it again by hand must leave the total at 2.
  EXPECT_EQ(w.game().playCompleteCount, 2);
}

// The two parts get different start and end colours, for the surface and for the glow, so a mix-up
// between centre and frame shows in the checks. The fields with an F prefix belong to the frame.
MapData ColourDomino(float time, float frameTime, bool centre, bool frame) {
  MapData r = DominoAt(0, 2);
  r.CenterColorChangeEnable = centre;
  r.FrameColorChangeEnable = frame;
  r.Color = kRed;
  r.ChangeColor = kBlue;
  r.Time = time;
  r.FColor = kGreen;
  r.FChangeColor = kGrey;
  r.FTime = frameTime;
  r.GlowStartTexColor = kGreen;
  r.GlowEndTexColor = kRed;
  r.FGlowStartTexColor = kBlue;
  r.FGlowEndTexColor = kGreen;
  return r;
}

// Only changes are recorded, so a step that sets the same colour again adds no entry. The value -1
// means the event has not been seen.
struct StepRun {
  std::vector<Color> centre, frame;  // the running colours, each time they changed
  double frozenAfter = -1;           // seconds from the strike to the constraint freeze
  double kinematicAfter = -1;
};

// Strikes the domino with the near fence and advances frame by frame until the body turns
// kinematic, or for 300 frames at most. Times are measured from just before the strike and are
// only as fine as one frame.
StepRun RunColourChange(PlayWorld& w, DominoControl& d) {
  StepRun run;
  Object& fence = *w.engine->Find("Fence_Near");
  const double t0 = w.engine->time().time;
  Strike(d, fence);
  // Read after the strike, so a colour set inside the handler itself is the baseline and is not
  // recorded as a step.
  Color lastC = d.CenterColorNow(), lastF = d.FrameColorNow();
  auto* body = d.object().GetComponent<Rigidbody>();
  for (int i = 0; i < 300 && run.kinematicAfter < 0; ++i) {
    // The freeze comes in two stages: first all constraints are set, later the body turns
    // kinematic. Each time is taken once, at the first frame that shows it.
    if (run.frozenAfter < 0 && body->constraints() == Rigidbody::FreezeAll)
      run.frozenAfter = w.engine->time().time - t0;
    if (body->isKinematic()) run.kinematicAfter = w.engine->time().time - t0;
    w.Frame();
    if (!(d.CenterColorNow() == lastC)) run.centre.push_back(lastC = d.CenterColorNow());
    if (!(d.FrameColorNow() == lastF)) run.frame.push_back(lastF = d.FrameColorNow());
  }
  return run;
}

TEST(Domino, ColourChangeStepsFollowTheChangeTime) {
  struct Case {
    float time;
    int steps;
  };
  // Five steps per unit of time, rounded up: 1 gives 5, and 0.5 gives 2.5, so 3. Zero gives none,
  // and the loop below then never divides by zero.
  for (Case c : {Case{1, 5}, Case{0.5f, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.time);
    PlayWorld w({ColourDomino(c.time, c.time, true, true)});
    w.Start();
    DominoControl& d = DominoNo(w, 0);
    ExpectColor(Centre(d).color, kRed, "start colour");
    ExpectColor(Centre(d).GetColor(kGlowTextureColor), kGreen, "start glow texture");
    StepRun run = RunColourChange(w, d);
    // Must be an ASSERT, since the loop indexes both lists up to c.steps.
    ASSERT_EQ(static_cast<int>(run.centre.size()), c.steps);
    ASSERT_EQ(static_cast<int>(run.frame.size()), c.steps);
    for (int k = 0; k < c.steps; ++k) {
      // Steps of a quarter of the span per unit of time, five per unit: past the end colour.
      const float share = (k + 1) / (c.time * 4);
      ExpectColor(run.centre[k], Lerp(kRed, kBlue, share), "centre step");
      ExpectColor(run.frame[k], Lerp(kGreen, kGrey, share), "frame step");
    }
    // The running colour overshoots, with a last share of 1.25 for time 1 and 1.5 for time 0.5,
    // yet the material must finish on exactly the end colour.
    ExpectColor(Centre(d).color, kBlue, "end colour");
    ExpectColor(Centre(d).GetColor(kGlowColor), kBlue, "end glow colour");
    ExpectColor(Centre(d).GetColor(kGlowTextureColor), kRed, "end glow texture");
    ExpectColor(FrameOf(d).color, kGrey, "frame end colour");
    EXPECT_NEAR(Centre(d).GetFloat(kGlowPower), 1.2f, 1e-6f);
    EXPECT_NEAR(FrameOf(d).GetFloat(kGlowTextureStrength), 2, 1e-6f);
    EXPECT_NEAR(run.frozenAfter, 0.1 * c.steps, 2.5 / 60) << "one step each 0.1 s, then the freeze";
    EXPECT_NEAR(run.kinematicAfter - run.frozenAfter, 0.5, 2.5 / 60) << "StopDomino 0.5 s after";
  }
}

TEST(Domino, FrameOnlyStepsCountFromTheCentreTime) {
  // The centre time 2 sets the number of steps, 2 * 5 = 10, while the frame time 1 sets their
  // size, a quarter each. The last share is therefore 10 / 4 = 2.5.
  PlayWorld w({ColourDomino(2, 1, false, true)});
  w.Start();
  DominoControl& d = DominoNo(w, 0);
  StepRun run = RunColourChange(w, d);
  ASSERT_EQ(run.frame.size(), 10u);
  for (int k = 0; k < 10; ++k) ExpectColor(run.frame[k], Lerp(kGreen, kGrey, (k + 1) / 4.0f), "frame step");
  EXPECT_TRUE(run.centre.empty());
  ExpectColor(FrameOf(d).color, kGrey, "frame end colour");
  ExpectColor(Centre(d).color, kRed, "the centre keeps its start colour");
  EXPECT_NEAR(Centre(d).GetFloat(kGlowPower), 0.2f, 1e-6f) << "single-part changes keep the start glow";
}

TEST(Domino, ZeroFrameTimeChangesTheFrameInOneGo) {
  PlayWorld w({ColourDomino(1, 0, false, true)});
  w.Start();
  DominoControl& d = DominoNo(w, 0);
  StepRun run = RunColourChange(w, d);
  ASSERT_FALSE(run.frame.empty());
  // A step share divided by a frame time of zero would give infinity or NaN, so each recorded
  // colour must be finite.
  for (const Color& c : run.frame) {
    EXPECT_TRUE(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a));
  }
  ExpectColor(run.frame.front(), kGrey, "the first step goes straight to the end colour");
  ExpectColor(FrameOf(d).color, kGrey, "frame end colour");
  // The centre time 1 still gives five steps of 0.1 s, hence 0.5 s before the freeze, even though
  // the frame reaches its end colour on the first one.
  EXPECT_NEAR(run.frozenAfter, 0.5, 2.5 / 60) << "the steps still take their time";
}

TEST(Domino, ObjectModesShowAndSwapParts) {
  MapData onOff = DominoAt(-1, 2);
  onOff.ObjectOnOffEnable = true;
  onOff.FrameOffEnding = true;
  MapData change = DominoAt(1, 2);
  change.ObjectChangeEnable = true;
  change.Color = kRed;
  change.ChangeColor = kBlue;
  change.name = "DominoCommon000";
  PlayWorld w({onOff, change});
  w.Start();
  DominoControl& a = DominoNo(w, 0);
  DominoControl& b = DominoNo(w, 1);
  Object* aModel = a.object().GetChild(0);
  Object* bModel = b.object().GetChild(0);
  EXPECT_FALSE(aModel->GetChild(0)->activeSelf()) << "on/off: the centre hides until the strike";
  Object& fence = *w.engine->Find("Fence_Near");
  Strike(a, fence);
  Strike(b, fence);
  EXPECT_TRUE(aModel->GetChild(0)->activeSelf());
  EXPECT_FALSE(aModel->GetChild(1)->activeSelf()) << "frameOffEnd hides the frame";
  EXPECT_NEAR(Centre(a).GetFloat(kGlowPower), 1.2f, 1e-6f);
  // Object change: the centre part gives way to the alternate part, or shows again without one.
  Object* alternate = bModel->GetChild(2);
  // The model may have no third child, so both outcomes are accepted.
  if (alternate) {
    EXPECT_FALSE(bModel->GetChild(0)->activeSelf());
    EXPECT_TRUE(alternate->activeSelf());
  } else {
    EXPECT_TRUE(bModel->GetChild(0)->activeSelf());
  }
  EXPECT_NEAR(FrameOf(b).GetFloat(kGlowTextureStrength), 2, 1e-6f);
  // The two waits bracket the freeze: still moving at 0.3 s, kinematic by 0.5 s.
  w.Seconds(0.3);
  EXPECT_FALSE(a.object().GetComponent<Rigidbody>()->isKinematic());
  w.Seconds(0.2);
  EXPECT_TRUE(a.object().GetComponent<Rigidbody>()->isKinematic()) << "frozen 0.4 s after the strike";
  EXPECT_TRUE(b.object().GetComponent<Rigidbody>()->isKinematic());
}

// A plain row with no colour change or object mode. Two seconds is well past the 0.4 s freeze of
// the object modes, so a freeze would have shown by then.
TEST(Domino, NoDisplayIsNeverFrozen) {
  PlayWorld w({DominoAt(0, 2)});
  w.Start();
  DominoControl& d = DominoNo(w, 0);
  Strike(d, *w.engine->Find("Fence_Near"));
  w.Seconds(2);
  auto* body = d.object().GetComponent<Rigidbody>();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(body->constraints(), 0u);
}

TEST(Domino, EverySecondStrikeVibrates) {
  // Five separate dominos are needed because each one counts only its first strike.
  PlayWorld w({DominoAt(-2, 2), DominoAt(-1, 2), DominoAt(0, 2), DominoAt(1, 2), DominoAt(2, 2)});
  w.Start();
  Object& fence = *w.engine->Find("Fence_Near");
  std::vector<size_t> after;
  for (size_t i = 0; i < 4; ++i) {
    Strike(DominoNo(w, i), fence);
    after.push_back(w.buzzes.size());
  }
  EXPECT_EQ(after, (std::vector<size_t>{1, 1, 2, 2})) << "vibrate, silent, vibrate, silent";
  EXPECT_EQ(w.buzzes.front(), 20);
  // The fifth strike would be a vibrating one, after the first and third, so only the switch can
  // keep it silent.
  Vibration::vibrateEnable = false;
  Strike(DominoNo(w, 4), fence);
  EXPECT_EQ(w.buzzes.size(), 2u) << "vibration off: no buzz";
  EXPECT_EQ(w.game().vibrateCount, 5) << "the count goes on";
}

TEST(Domino, FallingThroughADiaCollectsIt) {
  // The domino topples towards +z onto a dia lying behind it.
  PlayWorld w({DominoAt(0, 0), Pickup(300, 0, 0.8f)});
  w.Start();
  DominoControl& d = DominoNo(w, 0);
  // A positive turn about x moves the top of the domino towards +z, where the dia lies 0.8 away.
  // No strike is made by hand here; the pickup comes from the physics run.
  d.object().GetComponent<Rigidbody>()->SetAngularVelocity(Vec3(4, 0, 0));
  w.Seconds(1.5);
  EXPECT_EQ(w.game().gameDiaCount, 1);
}

}  // namespace
}  // namespace cf
