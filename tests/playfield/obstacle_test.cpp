// Obstacles, fences and the fence light: the slide with its pauses, the spin, the hit effects that
// last until the first domino falls, and the light's colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "tests/playfield/play_world.h"

namespace cf {
namespace {

using namespace play_test;

// target is an offset from the start, so the block travels between x = 0 and x = 2. At speed 4 a
// crossing takes about half a second. Both movement flags can be set at once, which the
// slide-and-spin test needs.
MapData Slider(float stopTime, bool rotate = false) {
  MapData r = Obstacle("Block_Small", Vec3(0, 0.9f, 3));
  r.moveType = true;
  r.moveType2 = rotate;
  r.target = Vec3(2, 0, 0);
  r.speed = 4;
  r.stopTime = stopTime;
  r.RotateAngle = Vec3(0, 90, 0);
  return r;
}

// Obstacles are numbered in the order of their records in the level; at() throws on a number past
// the end.
Object& ObstacleNo(PlayWorld& w, size_t i) {
  return *w.game()._obstacleObject().at(i);
}

// Frames spent at each end in turn, over `seconds`.
std::vector<int> FramesAtEnds(PlayWorld& w, Object& o, double seconds) {
  // The ends are read once, before the loop, and each frame's position is compared with them
  // within 1e-4 to absorb rounding.
  auto* control = o.GetComponent<BasicObstacleControl>();
  const Vec3 near = control->NearEnd(), far = control->FarEnd();
  std::vector<int> runs;
  int run = 0;
  for (int i = 0; i < seconds * 60; ++i) {
    w.Frame();
    const Vec3 p = o.transform().position();
    const bool atEnd = glm::distance(p, near) < 1e-4f || glm::distance(p, far) < 1e-4f;
    // A run is stored when the block leaves the end. One still open when the time is up is
    // dropped, so a pause cut short cannot spoil the counts.
    if (atEnd) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

TEST(Obstacle, ZeroStopTimePausesOneFrameOnlyAtTheFirstArrival) {
  PlayWorld w({Slider(0)});
  w.Start();
  // With half a second for each crossing, 2.3 s hold four arrivals, the fewest the next check
  // accepts.
  std::vector<int> runs = FramesAtEnds(w, ObstacleNo(w, 0), 2.3);
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0], 2) << "the arrival frame and one frame of pause";
  for (size_t i = 1; i < runs.size(); ++i)
    EXPECT_EQ(runs[i], 1) << "reverses in the frame it arrives, end " << i;
}

TEST(Obstacle, PausesAtEachEndForItsStopTime) {
  PlayWorld w({Slider(1)});
  w.Start();
  // Half a second of travel and one second of rest in turn: the pauses end near 1.5, 3.0 and 4.5
  // s, so 5 s give three full runs.
  std::vector<int> runs = FramesAtEnds(w, ObstacleNo(w, 0), 5);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_NEAR(runs[0], 61, 1) << "about a second at the first end";
  for (size_t i = 1; i < runs.size(); ++i) {
    EXPECT_NEAR(runs[i], 60, 1) << "later pauses are a frame shorter, end " << i;
    // The tolerances of the two counts overlap, so the order is checked on its own.
    EXPECT_LT(runs[i], runs[0]);
  }
  // It slides between the two ends only.
  const Vec3 p = ObstacleNo(w, 0).transform().position();
  EXPECT_GE(p.x, -1e-4f);
  EXPECT_LE(p.x, 2 + 1e-4f);
}

TEST(Obstacle, SlideBeatsSpinAndSpinTurnsAboutItsOwnAxes) {
  MapData spinner = Obstacle("Block_Small", Vec3(-2, 0.9f, 3));
  spinner.moveType2 = true;
  spinner.RotateAngle = Vec3(0, 90, 0);
  // Obstacle 0 has both slide and spin set, obstacle 1 has spin alone.
  PlayWorld w({Slider(0, true), spinner});
  w.Start();
  const Quat before = ObstacleNo(w, 0).transform().rotation();
  w.Seconds(0.25);
  Object& slider = ObstacleNo(w, 0);
  EXPECT_GT(slider.transform().position().x, 0.5f);
  // The dot product of two unit quaternions is 1 or -1 when they are the same rotation, since q
  // and -q turn alike; hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(slider.transform().rotation(), before)), 1, 1e-6f) << "no spin while sliding";
  w.Seconds(0.75);
  // One second has passed in all. A quarter turn about y carries forward from +z to +x, and the
  // tolerance of 0.05 allows an error of about 18 degrees.
  const Vec3 forward = ObstacleNo(w, 1).transform().forward();
  EXPECT_NEAR(forward.x, 1, 0.05f) << "a quarter turn about y in about a second";
  EXPECT_EQ(ObstacleNo(w, 1).transform().position(), Vec3(-2, 0.9f, 3));
}

TEST(Obstacle, HitEffectsEndWithTheFirstDomino) {
  PlayWorld w({Obstacle("Block_Small", Vec3(0, 0.9f, 3)), DominoAt(2, 5), DominoAt(-2, 5)});
  w.Start();
  Object& block = ObstacleNo(w, 0);
  // The hit effect is found by its place as the block's second child.
  Object* effect = block.GetChild(1);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(w.game().obstacleEffect);

  // A ball shot straight at the block before any domino fell: the effect hides, a 50 ms buzz.
  w.Shot(0, -150);
  // Waits at most 90 frames, or 1.5 s, and stops at the first crash so that later contacts do not
  // blur the checks.
  for (int i = 0; i < 90 && w.control()->CrashCount() == 0; ++i) w.Frame();
  ASSERT_EQ(w.control()->CrashCount(), 1);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_NE(std::find(w.buzzes.begin(), w.buzzes.end(), 50L), w.buzzes.end());

  // The first domino: obstacles hide their effect and end the effects for the play.
  effect->SetActive(true);
  Object& fence = *w.engine->Find("Fence_Near");
  Collision c;
  c.gameObject = &fence;
  w.game().dominoObject[0]->GetComponent<DominoControl>()->OnCollisionEnter(c);
  // The obstacle reacts to the fallen domino in its next frame, not inside the collision call.
  w.Frame();
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_FALSE(w.game().obstacleEffect);
  // Cleared so that the empty list at the end speaks for the two hits below alone.
  w.buzzes.clear();
  Collision byBall;
  byBall.gameObject = w.ball();
  fence.GetComponent<Fence>()->OnCollisionEnter(byBall);
  // Shown once more: if the block still reacted to the ball, this hit would hide it.
  effect->SetActive(true);
  block.GetComponent<BasicObstacleControl>()->OnCollisionEnter(byBall);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(w.buzzes.empty()) << "no hit effect for the rest of the play";
}

TEST(Obstacle, OnlyTheBallsLayerGivesHitEffects) {
  // No obstacle in this level: the fences keep their effect after the first domino.
  PlayWorld w({DominoAt(2, 5), DominoAt(-2, 5)});
  w.Start();
  Object& fence = *w.engine->Find("Fence_Left");
  Collision byDomino;
  byDomino.gameObject = w.game().dominoObject[1].Get();
  // The fence is touched by a domino here, and no buzz may follow.
  fence.GetComponent<Fence>()->OnCollisionEnter(byDomino);
  EXPECT_TRUE(w.buzzes.empty());
  Collision c;
  c.gameObject = w.engine->Find("Fence_Near");
  w.game().dominoObject[0]->GetComponent<DominoControl>()->OnCollisionEnter(c);
  // Drops whatever the fall itself may have caused, so that the exact comparison below sees one
  // fence hit.
  w.buzzes.clear();
  Collision byBall;
  byBall.gameObject = w.ball();
  fence.GetComponent<Fence>()->OnCollisionEnter(byBall);
  // In a level with an obstacle the same hit after the first domino gives no buzz, because it is
  // the obstacles that end the effects.
  EXPECT_EQ(w.buzzes, std::vector<long>{50});
}

TEST(Obstacle, FenceLightDrawsOneOfFourColoursAndGoesOffAtTheFirstDomino) {
  PlayWorld w({DominoAt(2, 5), DominoAt(-2, 5)});
  w.Start();
  FenceLight* light = w.game().fenceLight.Get();
  ASSERT_NE(light, nullptr);
  // Returns the place of the light's colour in the list, or the list's size if it is not there.
  // The glow and its texture colour must agree on every reading.
  auto colourIndex = [&] {
    const Color c = light->object().GetComponent<MeshRenderer>()->material().GetColor(kGlowColor);
    const Color t = light->object().GetComponent<MeshRenderer>()->material().GetColor(kGlowTextureColor);
    EXPECT_EQ(c, t);
    const auto& all = FenceLight::Colors();
    return static_cast<int>(std::find(all.begin(), all.end(), c) - all.begin());
  };
  EXPECT_LT(colourIndex(), 4);
  EXPECT_TRUE(light->object().activeSelf());
  Collision c;
  c.gameObject = w.engine->Find("Fence_Near");
  w.game().dominoObject[0]->GetComponent<DominoControl>()->OnCollisionEnter(c);
  // Checked without running a frame: the light goes off within the domino's collision call.
  EXPECT_FALSE(light->object().activeSelf());
  std::vector<int> seen(4, 0);
  // With even draws, the chance of missing a given colour in 60 tries is (3/4)^60, about 3 in 100
  // million.
  for (int i = 0; i < 60; ++i) {
    light->SetColor();
    const int k = colourIndex();
    // Has to stop the test, since k is the index into seen on the next line.
    ASSERT_LT(k, 4);
    ++seen[k];
  }
  // Drawing a colour also switches the light back on.
  EXPECT_TRUE(light->object().activeSelf());
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 0) << "colour " << k << " is drawn too";
}

}  // namespace
}  // namespace cf
