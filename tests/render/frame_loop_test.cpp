// The app's frame loop: headless frames at a fixed step, screenshots at a time, F12 into the data
// folder, Escape ends the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/frame_loop.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Runs FrameLoop headless on the preview scene and checks how many frames it steps, what it saves
// and whether it draws at all. Each test fills AppOptions, builds the loop around the fixture's
// engine, calls Run and reads the outcome from the engine's clock, its modules and the files under
// dir. Screen is static state that outlives a test, so TearDown puts its size and safe area back.
class RenderFrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("cf_loop_" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine.RegisterScene("Game", BuildPreviewScene);
    engine.LoadScene("Game");
  }
  void TearDown() override {
    fs::remove_all(dir);
    Screen::SetSize(540, 960);
    Screen::SetSafeArea(std::nullopt);
  }
  fs::path dir;
  Engine engine;
};

TEST_F(RenderFrameLoop, HeadlessRunsStepAFixedSixtiethAndSaveTheAskedFrame) {
  AppOptions o;
  o.headless = true;
  o.seconds = 0.5;
  o.screenshot = (dir / "at.png").string();
  o.screenshotAt = 0.25;
  o.safeArea = Rect{0, 40, 540, 880};
  FrameLoop loop(engine, o, dir.string());
  ASSERT_TRUE(loop.drawing());
  EXPECT_FALSE(loop.windowed());
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 40, 540, 880}));
  loop.Run();
  // 0.5 s at 1/60 s a frame makes 30 frames.
  EXPECT_EQ(engine.time().frameCount, 30);
  EXPECT_NEAR(engine.time().time, 0.5, 1e-4);
  EXPECT_TRUE(fs::exists(dir / "at.png"));
  EXPECT_TRUE(engine.log().Contains("screenshot: saved"));
}

TEST_F(RenderFrameLoop, F12SavesIntoTheDataFolderAndEscapeEndsTheRun) {
  AppOptions o;
  o.headless = true;
  o.frames = 100;
  o.screenshot = (dir / "last.png").string();  // draws, so F12 has a frame to save
  FrameLoop loop(engine, o, dir.string());
  Input* input = Input::Of(engine);
  ASSERT_NE(input, nullptr);
  input->InjectKey(Key::F12);
  input->InjectKey(Key::Escape);
  loop.Run();
  // Both keys are waiting before the first frame, so Escape stops the run after 1 of the 100
  // frames, and F12's picture must still be written.
  EXPECT_EQ(engine.time().frameCount, 1);
  EXPECT_TRUE(fs::exists(dir / "Screenshots" / "chainfall-1.png"));
}

TEST_F(RenderFrameLoop, HeadlessRunsWithoutPicturesDrawNothing) {
  AppOptions o;
  o.headless = true;
  o.frames = 3;
  FrameLoop loop(engine, o, dir.string());
  EXPECT_FALSE(loop.drawing());
  loop.Run();
  EXPECT_EQ(engine.time().frameCount, 3);
  EXPECT_EQ(Renderer::Of(engine), nullptr);
}

}  // namespace
}  // namespace cf
