#pragma once
// The platform around the engine for one run of the app: a window (or SDL's offscreen GL when there is
// no display) with the renderer, the pointer, the interface and sound — or, headless, the scripted
// pointer and the silent sound recorder — and the frame loop that drives them.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"

namespace cf {

class Engine;
class Window;
class Renderer;
class Input;

class FrameLoop {
 public:
  // Adds the platform modules to the engine (after any the caller added).
  FrameLoop(Engine& engine, const AppOptions& options, std::string dataDir);
  ~FrameLoop();

  // Runs frames of 1/60 s of game time: headless as fast as they go; windowed as many as the wall
  // clock says are due, the last of them drawn. Stops after
  // the frame or time limit of the options, or when the window is closed or the game asks to quit.
  void Run();
  // One pass of the loop: a frame, or, while the app is in the background, a short wait for it to
  // come back. False once the run is over.
  bool Step();

  // Asked after every frame; true ends the run (a headless shot ends when its play has).
  std::function<bool()> stopWhen;
  // Escape ends the run (for the bare engine; the game's own keys take Escape over).
  bool escapeQuits = true;
  // The most frames a pass of a window that fell behind runs (beyond them the game slows down
  // rather than stalls); 1 makes every pass one frame, for tests that set the pointer frame by frame.
  int catchUpFrames = 4;

  bool windowed() const { return windowed_; }
  bool drawing() const { return renderer_ != nullptr; }
  // In the background (minimised, without the focus, or sent away by the system): the game got its
  // pause and no frame runs until the window comes back.
  bool paused() const { return paused_; }
  Window* window() const { return window_.get(); }

 private:
  void Frame(float dt);
  bool HeadlessStep();
  bool WindowedStep();
  void Pause();
  void Resume();
  void WaitInBackground();
  void TakeScreenshot(const std::string& file);

  Engine& engine_;
  AppOptions options_;
  std::string dataDir_;
  std::unique_ptr<Window> window_;
  Renderer* renderer_ = nullptr;
  Input* input_ = nullptr;
  bool windowed_ = false;
  bool shotTaken_ = false;
  bool quit_ = false;
  bool paused_ = false;
  // Headless: the frames to run and those run so far. Windowed: frames run, the time limit, the
  // wall-clock time of the last pass and the game time it owes (seconds not yet run as frames).
  long long frameLimit_ = -1;
  long long framesRun_ = 0;
  double timeLimit_ = -1;
  std::chrono::steady_clock::time_point lastFrame_;
  double owed_ = 0;
};

// A stand-in "Game" scene (a camera over a lit floor with a few glowing dominos and a label) for runs
// of the bare engine.
void BuildPreviewScene(Engine& engine);

}  // namespace cf
