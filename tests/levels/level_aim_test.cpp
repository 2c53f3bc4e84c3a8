// The ball's point on the screen, which every drag is measured from, on screens of other shapes
// than 9:16: the camera's fitted viewport (bands at the sides or at the top and bottom) moves the
// ball's picture, and the controller must take the point from the fitted camera.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "tests/game/game_world.h"

namespace cf {
namespace {

using namespace testing_support;

struct ScreenSize {
  int width, height;
  bool throughLoading;  // started as the app starts: the loading scene first, then "Game"
};

class LevelAim : public ::testing::TestWithParam<ScreenSize> {
 protected:
  void TearDown() override { Screen::SetSize(540, 960); }
};

TEST_P(LevelAim, TheBallsScreenPointIsTakenFromTheFittedCamera) {
  const ScreenSize s = GetParam();
  Screen::SetSize(s.width, s.height);
  GameWorld world(false);
  world.WriteLevel(1, DominoRow(3));
  if (s.throughLoading) {
    world.engine->LoadScene(content::kLoadingScene);
    world.Frame(3);
  } else {
    world.Start();
  }
  GameManager& g = world.game();
  Camera* camera = Camera::main();
  ASSERT_TRUE(camera);
  ASSERT_TRUE(g.tempBall);
  // The fitter has narrowed the viewport to 9:16 in pixels (the whole screen when it is 9:16).
  const Rect px = camera->pixelRect();
  EXPECT_NEAR(px.height / px.width, 16.0f / 9.0f, 0.01f);
  const Vec3 truth = camera->WorldToScreenPoint(g.tempBall->transform().position());
  EXPECT_NEAR(g.cameraPos.x, truth.x, 0.5f);
  EXPECT_NEAR(g.cameraPos.y, truth.y, 0.5f);
  // And the point lies inside the picture, not in a band.
  EXPECT_GT(g.cameraPos.x, px.x);
  EXPECT_LT(g.cameraPos.x, px.x + px.width);
  EXPECT_GT(g.cameraPos.y, px.y);
  EXPECT_LT(g.cameraPos.y, px.y + px.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelAim,
                         ::testing::Values(ScreenSize{540, 960, false}, ScreenSize{720, 960, false},
                                           ScreenSize{540, 1200, false}, ScreenSize{1080, 2340, false},
                                           ScreenSize{900, 900, false}, ScreenSize{720, 960, true},
                                           ScreenSize{1080, 2340, true}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (info.param.throughLoading ? "_through_loading" : "");
                         });

}  // namespace
}  // namespace cf
