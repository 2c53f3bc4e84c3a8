// The camera's projection, worked out by hand for a 60 degree camera on a 540 x 960 screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace cf {
namespace {

class RenderCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    Object& o = engine.CreateObject("Main Camera");
    o.tag = "MainCamera";
    camera = &o.AddComponent<Camera>();
  }
  void TearDown() override { Screen::SetSize(540, 960); }
  Engine engine;
  Camera* camera = nullptr;
};

// tan(30°): half the view's height at depth 1.
const float kTan30 = std::tan(glm::radians(30.0f));

TEST_F(RenderCamera, PointsOnTheAxisLandInTheMiddleWithTheirDepth) {
  Vec3 p = camera->WorldToScreenPoint(Vec3(0, 0, 10));
  EXPECT_NEAR(p.x, 270, 1e-3);
  EXPECT_NEAR(p.y, 480, 1e-3);
  EXPECT_NEAR(p.z, 10, 1e-5);
}

struct Case {
  Vec3 world;
  Vec3 screen;
};

TEST_F(RenderCamera, WorldToScreenMatchesHandWorkedPoints) {
  // At depth d the view is 2·d·tan30 tall and aspect (9/16) times that wide.
  float aspect = 540.0f / 960.0f;
  const Case cases[] = {
      // top edge of the view at depth 5
      {{0, 5 * kTan30, 5}, {270, 960, 5}},
      // right edge at depth 2
      {{2 * kTan30 * aspect, 0, 2}, {540, 480, 2}},
      // a quarter of the way from the centre to the lower-left corner at depth 8
      {{-0.5f * 8 * kTan30 * aspect, -0.5f * 8 * kTan30, 8}, {135, 240, 8}},
      // behind the camera: negative depth
      {{0, 0, -3}, {270, 480, -3}},
  };
  for (const Case& c : cases) {
    Vec3 s = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, 1e-2);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
  }
}

TEST_F(RenderCamera, FollowsTheCameraPoseAndLooksAlongForward) {
  // The game's camera looks down at the field from above and behind: pitched 90° it looks straight
  // down, with world +z towards the top of the screen.
  camera->transform().SetPosition(Vec3(1, 10, 2));
  camera->transform().SetRotation(Euler(Vec3(90, 0, 0)));
  Vec3 below = camera->WorldToScreenPoint(Vec3(1, 0, 2));
  EXPECT_NEAR(below.x, 270, 1e-2);
  EXPECT_NEAR(below.y, 480, 1e-2);
  EXPECT_NEAR(below.z, 10, 1e-4);
  Vec3 ahead = camera->WorldToScreenPoint(Vec3(1, 0, 3));
  EXPECT_GT(ahead.y, 480);
  Vec3 right = camera->WorldToScreenPoint(Vec3(2, 0, 2));
  EXPECT_GT(right.x, 270);
}

TEST_F(RenderCamera, ViewportRectangleNarrowsThePicture) {
  // Bands at the top and bottom: the picture is drawn in y 0.1 .. 0.9 of the screen.
  camera->viewport = Rect{0, 0.1f, 1, 0.8f};
  Rect px = camera->pixelRect();
  EXPECT_FLOAT_EQ(px.y, 96);
  EXPECT_FLOAT_EQ(px.height, 768);
  Vec3 centre = camera->WorldToScreenPoint(Vec3(0, 0, 4));
  EXPECT_NEAR(centre.y, 96 + 384, 1e-2);
  // The top of the view now lands on the top of the viewport, not of the screen.
  Vec3 top = camera->WorldToScreenPoint(Vec3(0, 4 * kTan30, 4));
  EXPECT_NEAR(top.y, 864, 1e-2);
  // The aspect follows the viewport: 540 / 768.
  Vec3 edge = camera->WorldToScreenPoint(Vec3(4 * kTan30 * (540.0f / 768.0f), 0, 4));
  EXPECT_NEAR(edge.x, 540, 1e-2);
}

TEST_F(RenderCamera, ScreenPointToRayAndBackAgree) {
  camera->transform().SetPosition(Vec3(0, 12, -9));
  camera->transform().SetRotation(Euler(Vec3(55, 10, 0)));
  for (Vec2 s : {Vec2(10, 20), Vec2(270, 480), Vec2(530, 900)}) {
    Ray ray = camera->ScreenPointToRay(s);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
    Vec3 far = ray.GetPoint(20);
    Vec3 back = camera->WorldToScreenPoint(far);
    EXPECT_NEAR(back.x, s.x, 1e-2);
    EXPECT_NEAR(back.y, s.y, 1e-2);
    Vec3 w = camera->ScreenToWorldPoint(Vec3(s, 7));
    EXPECT_NEAR(camera->WorldToScreenPoint(w).z, 7, 1e-4);
  }
}

TEST_F(RenderCamera, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), camera);
  Object& other = engine.CreateObject("Second");
  other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::main(), camera);
  engine.Destroy(&camera->object());
  engine.Frame(0.016f);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace cf
