// The scene switcher and the viewport fitter.
#include <gtest/gtest.h>

#include "content/scenes.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/loading_scene_manager.h"
#include "game/project_names.h"
#include "game/resolution_controller.h"
#include "tests/game/game_world.h"

namespace cf {
namespace {

using namespace testing_support;

// Start is not called here, since the loading scene itself has to bring the game up. Counting the
// scene builds as well as the level builds tells a scene that was entered twice from a level that
// was loaded twice.
TEST(GameScenes, TheAppStartsInTheLoadingSceneAndArrivesInGameOnce) {
  GameWorld world(false);
  world.WriteLevel(1, DominoRow(2));
  int gameBuilds = 0;
  // Registering the name again replaces its builder with one that counts and then builds the
  // normal scene. It has to happen before the loading scene starts, as that one moves on by itself
  // within the 20 frames below.
  world.engine->RegisterScene(content::kGameScene, [&](Engine& e) {
    ++gameBuilds;
    content::BuildGameScene(e);
  });
  world.engine->LoadScene(content::kLoadingScene);
  EXPECT_EQ(world.engine->activeScene().name(), "Loading");
  world.Frame(20);
  EXPECT_EQ(world.engine->activeScene().name(), "Game");
  EXPECT_EQ(gameBuilds, 1);
  EXPECT_EQ(LoadingSceneManager::nextScene, "Game");
  EXPECT_EQ(world.built.size(), 1u) << "the first level is built once";
  EXPECT_EQ(world.engine->FindAllWithTag("Domino").size(), 2u);
}

// Looks objects up by name, tag and layer name, as other code may do, so renaming one of them in
// the scene breaks this test first.
TEST(GameScenes, TheGameSceneHasItsFieldAndLayers) {
  GameWorld world;
  Engine& e = *world.engine;
  Object* floor = e.Find("Floor");
  ASSERT_TRUE(floor);
  EXPECT_EQ(floor->tag, "Tile");
  EXPECT_EQ(e.layers().LayerToName(floor->layer), "Floor");
  auto fences = e.Find("Fences");
  ASSERT_TRUE(fences);
  EXPECT_EQ(fences->childCount(), 4u);
  for (auto& f : fences->children()) EXPECT_EQ(e.layers().LayerToName(f->layer), "Fence");
  EXPECT_TRUE(Camera::main());
  EXPECT_TRUE(e.FindWithTag("Ui"));
  ASSERT_TRUE(e.Find("GameOverZone"));
  EXPECT_EQ(e.layers().LayerToName(e.Find("GameOverZone")->layer), "GameOver");
  for (const char* name : {"Domino", "Fence", "Obstacle", "Floor", "Slope", "GameOver"})
    EXPECT_GE(e.layers().NameToLayer(name), 0) << name;
  EXPECT_EQ(layers::kBall, 11);
}

TEST(GameViewport, FitKeepsNineBySixteenWithBands) {
  const float rate = 1920.0f / 1080.0f;
  struct Case {
    int w, h;
    Rect expected;
  } cases[] = {
      {1080, 1920, {0, 0, 1, 1}},
      {1080, 2340, {0, 0.0897436f, 1, 0.8205128f}},
      {1536, 2048, {0.125f, 0, 0.75f, 1}},
      {540, 960, {0, 0, 1, 1}},
      {1000, 1000, {0.21875f, 0, 0.5625f, 1}},
  };
  for (auto& c : cases) {
    auto v = FittedViewport(rate, false, c.w, c.h);
    // The result is optional, so the case has to stop here before the rectangle is read.
    ASSERT_TRUE(v) << c.w << "x" << c.h;
    EXPECT_NEAR(v->x, c.expected.x, 1e-5f) << c.w << "x" << c.h;
    EXPECT_NEAR(v->y, c.expected.y, 1e-5f) << c.w << "x" << c.h;
    EXPECT_NEAR(v->width, c.expected.width, 1e-5f) << c.w << "x" << c.h;
    EXPECT_NEAR(v->height, c.expected.height, 1e-5f) << c.w << "x" << c.h;
  }
  EXPECT_FALSE(FittedViewport(rate, false, 1920, 1080)) << "a landscape screen in a portrait scene";
  EXPECT_FALSE(FittedViewport(rate, true, 1080, 1920)) << "a portrait screen in a landscape scene";
  // A square screen is neither portrait nor landscape and is fitted in both kinds of scene, as the
  // 1000x1000 case above shows for portrait.
  EXPECT_TRUE(FittedViewport(rate, true, 1000, 1000));
}

TEST(GameViewport, TheFitterSetsItsCameraOnceWhenCreated) {
  Engine engine;
  Screen::SetSize(1080, 2340);
  Object& o = engine.CreateObject("Camera");
  Rect before;
  // The fitter gets its camera after AddComponent has returned. Building both in one batch lets
  // that link and the odd starting viewport be in place before the fitter does its work.
  engine.BuildBatch([&] {
    auto& camera = o.AddComponent<Camera>();
    camera.viewport = Rect{0.1f, 0.1f, 0.5f, 0.5f};
    before = camera.viewport;
    auto& fitter = o.AddComponent<ResolutionController>();
    fitter.camera = &camera;
  });
  auto* camera = o.GetComponent<Camera>();
  EXPECT_NEAR(camera->viewport.y, 0.0897436f, 1e-5f);
  EXPECT_NEAR(camera->viewport.height, 0.8205128f, 1e-5f);
  // The first camera is already fitted, so the new size concerns the second one. Its viewport
  // starts with the same odd values, which makes an untouched camera easy to tell from one reset
  // to the full screen.
  Screen::SetSize(1920, 1080);
  Object& other = engine.CreateObject("Other");
  engine.BuildBatch([&] {
    auto& c2 = other.AddComponent<Camera>();
    c2.viewport = before;
    other.AddComponent<ResolutionController>().camera = &c2;
  });
  EXPECT_EQ(other.GetComponent<Camera>()->viewport, before) << "landscape screen, portrait scene: untouched";
  // The screen size is static and outlives this test, so it is set back to a nine-by-sixteen size
  // for the tests that follow.
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace cf
