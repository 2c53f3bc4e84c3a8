#pragma once
// The platform around the engine for one run of the app: a window (or SDL's offscreen GL when there is
// no display) with the renderer, the pointer, the interface and sound — or, headless, the scripted
// pointer and the silent sound recorder — and the frame loop that drives them.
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

  // Runs frames: headless at a fixed 1/60 s as fast as they go; windowed on the wall clock. Stops after
  // the frame or time limit of the options, or when the window is closed or Escape is pressed.
  void Run();

  // Asked after every frame; true ends the run (a headless shot ends when its play has).
  std::function<bool()> stopWhen;

  bool windowed() const { return windowed_; }
  bool drawing() const { return renderer_ != nullptr; }

 private:
  void Frame(float dt);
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
};

// A stand-in "Game" scene (a camera over a lit floor with a few glowing dominos and a label) for runs
// of the bare engine.
void BuildPreviewScene(Engine& engine);

}  // namespace cf
