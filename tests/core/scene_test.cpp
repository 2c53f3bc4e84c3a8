/*
 * Checks how scenes replace one another, at once or through a background load, and how a shared
 * accessor finds its component across an object's destruction. Scenes are registered as builder
 * functions, and loading one by name runs its builder on the engine. Keeper serves both as the
 * object that survives a switch and as the singleton being looked up.
 */
#include <gtest/gtest.h>

#include "tests/core/recorder.h"

namespace cf::test {
namespace {

// Counting starts tells a survivor from a rebuilt copy: it must still read 1 after the switch.
struct Keeper : Component {
  int starts = 0;
  void Start() override { ++starts; }
};
// Outlives each test's engine, so a test that uses it resets it first.
Ref<Keeper> keeperCache;

TEST(Scenes, SwitchReplacesTheSceneAndKeepsSurvivors) {
  // Declared before the engine, so that it is still there when teardown runs the recorder's
  // callbacks.
  std::vector<std::string> j;
  Engine engine;
  engine.RegisterScene("Loading",
                       [&](Engine& e) { e.CreateObject("Spinner").AddComponent<Recorder>(&j, "spin"); });
  engine.RegisterScene("Game", [&](Engine& e) { e.CreateObject("Field"); });
  engine.LoadScene("Loading");
  EXPECT_EQ(engine.activeScene().name(), "Loading");
  Object& keeper = engine.CreateObject("GameManager");
  keeper.AddComponent<Keeper>();
  engine.DontDestroyOnLoad(&keeper);
  engine.Frame(1 / 60.0f);
  engine.LoadScene("Game");  // outside a frame: at once
  EXPECT_EQ(engine.activeScene().name(), "Game");
  EXPECT_NE(engine.Find("Field"), nullptr);
  EXPECT_EQ(engine.Find("Spinner"), nullptr);
  EXPECT_EQ(j.back(), "spin.OnDestroy(0)");
  ASSERT_NE(engine.Find("GameManager"), nullptr);
  EXPECT_EQ(engine.Find("GameManager")->GetComponent<Keeper>()->starts, 1);
  // An unregistered name leaves the current scene in place and logs one line.
  engine.LoadScene("Nowhere");
  EXPECT_EQ(engine.activeScene().name(), "Game");
  EXPECT_EQ(engine.log().Count("Nowhere"), 1);
}

TEST(Scenes, BackgroundLoadHoldsActivationUntilAllowed) {
  Engine engine;
  engine.RegisterScene("Game", [](Engine& e) { e.CreateObject("Field"); });
  auto load = engine.LoadSceneAsync("Game");
  // Set before any frame runs, or the load could activate the scene. Progress then waits at 0.9
  // until this is allowed again.
  load->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) engine.Frame(1 / 60.0f);
  EXPECT_FALSE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_EQ(engine.Find("Field"), nullptr);
  load->allowSceneActivation = true;
  engine.Frame(1 / 60.0f);
  EXPECT_TRUE(load->isDone);
  EXPECT_NE(engine.Find("Field"), nullptr);
}

TEST(Scenes, SingletonAccessorFindsOrCreates) {
  Engine engine;
  keeperCache.Reset();
  Keeper& made = FindOrCreate(keeperCache, "SoundManager");
  EXPECT_EQ(&made, &FindOrCreate(keeperCache, "SoundManager"));
  EXPECT_NE(engine.Find("SoundManager"), nullptr);
  engine.Destroy(engine.Find("SoundManager"));
  // Destruction takes effect at the end of a frame. Without this one the old object would still be
  // there for the next lookup.
  engine.Frame(0.01f);
  Object& placed = engine.CreateObject("Placed");
  Keeper& k = placed.AddComponent<Keeper>();
  EXPECT_EQ(&FindOrCreate(keeperCache, "SoundManager"), &k) << "finds the one already in the scene";
}

}  // namespace
}  // namespace cf::test
