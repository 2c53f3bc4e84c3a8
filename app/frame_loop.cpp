#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/controller_rumble.h"
#include "engine/platform/desktop.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace cf {

namespace {
bool HaveDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}
}  // namespace

FrameLoop::FrameLoop(Engine& engine, const AppOptions& options, std::string dataDir)
    : engine_(engine), options_(options), dataDir_(std::move(dataDir)) {
  Screen::SetSize(options_.width, options_.height);
  // The game is laid out for portrait screens: a landscape window (or a landscape monitor in full
  // screen) shows it at 9:16 between black bands rather than stretching its layout across.
  Screen::SetPortraitShape(9.0f / 16.0f);
  Screen::SetSafeArea(options_.safeArea);
  Log& log = engine_.log();

  // Headless runs never show a window; they draw only when a picture is asked for, through SDL's
  // offscreen GL. Windowed runs without any display draw offscreen too, so screenshots work anywhere.
  bool wantDrawing = !options_.headless || !options_.screenshot.empty();
  if (wantDrawing) {
    bool offscreen = options_.headless || !HaveDisplay();
    if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings ws;
    ws.width = options_.width;
    ws.height = options_.height;
    ws.visible = !options_.headless;
    ws.vsync = !options_.headless;
    // The window opens portrait and never taller than the screen; a --size given keeps its size.
    ws.fitDisplay = !options_.headless && !options_.sizeGiven;
    window_ = Window::Create(ws, log);
    // With a display there, SDL quietly picks its offscreen driver when the connection fails for a
    // moment (seen on a busy X server); a player wants the window, so try again briefly.
    for (int attempt = 0; !offscreen && window_ && window_->offscreen() && attempt < 3; ++attempt) {
      window_.reset();
      Desktop()->QuitSubSystem(SDL_INIT_VIDEO);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      window_ = Window::Create(ws, log);
    }
    if (!offscreen && window_ && window_->offscreen())
      log.Warning("window: the display could not be reached, drawing offscreen instead");
    if (!window_ && !offscreen && Desktop()) {
      log.Warning("window: no display could be opened, drawing offscreen instead");
      Desktop()->QuitSubSystem(SDL_INIT_VIDEO);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      window_ = Window::Create(ws, log);
    }
    if (!window_) log.Error("window: no OpenGL context at all; running without drawing");
  }
  windowed_ = window_ && !options_.headless;

  input_ = &engine_.AddModule<Input>(windowed_ ? window_.get() : nullptr);
  for (const DragScript& d : options_.drags) input_->script().AddDrag(d);
  engine_.AddModule<UiSystem>();
  AudioSystem& audio =
      engine_.AddModule<AudioSystem>(windowed_ ? AudioSystem::Output::Device : AudioSystem::Output::Recorder);
  if (audio.usingDummyDriver())
    log.Warning("audio: no sound device (" + audio.openError() + "), playing silently");
  else if (windowed_ && !audio.deviceOpen())
    log.Warning("audio: no sound at all (" + audio.openError() + ")");
  // A phone's vibrator is a game controller's rumble on the desktop (headless runs feel nothing).
  if (windowed_) engine_.AddModule<ControllerRumble>();
  if (window_) {
    renderer_ = &engine_.AddModule<Renderer>(window_.get());
    Screen::FitToDrawable(window_->drawableWidth(), window_->drawableHeight());
  }
}

FrameLoop::~FrameLoop() = default;

void FrameLoop::TakeScreenshot(const std::string& file) {
  if (!renderer_) {
    engine_.log().Error("screenshot: nothing is drawn in this run, " + file + " not written");
    return;
  }
  renderer_->RequestScreenshot(file);
}

void FrameLoop::Frame(float dt) {
  const FrameTime& t = engine_.time();
  // The frame that starts at or after --at is the one saved (the time of a frame is its start).
  if (!options_.screenshot.empty() && !shotTaken_ && options_.screenshotAt &&
      t.time + dt + 1e-9 > *options_.screenshotAt) {
    TakeScreenshot(options_.screenshot);
    shotTaken_ = true;
  }
  engine_.Frame(dt);
  if (input_->quitRequested() || engine_.quitRequested()) quit_ = true;
  if (escapeQuits && input_->keyDown(Key::Escape)) quit_ = true;
  if (stopWhen && stopWhen()) quit_ = true;
  if (input_->keyDown(Key::F11) && window_ && windowed_) {
    // The new size arrives as the window's resize event, and the game fits itself to it.
    window_->SetFullscreen(!window_->fullscreen());
  }
  if (input_->keyDown(Key::F12)) {
    std::filesystem::path file = std::filesystem::path(dataDir_) / "Screenshots" /
                                 ("chainfall-" + std::to_string(t.frameCount) + ".png");
    // The frame just drawn is the one on screen: saved at once.
    if (renderer_)
      renderer_->SaveScreenshot(file, engine_);
    else
      TakeScreenshot(file.string());
  }
}

void FrameLoop::Run() {
  while (Step()) {
  }
}

bool FrameLoop::Step() {
  if (quit_) return false;
  return windowed_ ? WindowedStep() : HeadlessStep();
}

bool FrameLoop::HeadlessStep() {
  const float step = 1.0f / 60.0f;
  if (frameLimit_ < 0) {
    frameLimit_ = options_.frames.value_or(-1);
    if (options_.seconds) frameLimit_ = static_cast<long long>(*options_.seconds * 60.0 + 0.5);
    // A headless shot runs until its play has ended; a minute of game time is more than any play takes.
    // A sitting ends when its last level is done; three hours of game time is far more than it takes.
    if (frameLimit_ < 0)
      frameLimit_ = options_.playthrough ? 60 * 60 * 60 * 3 : options_.shot ? 60 * 60 : 60 * 5;
  }
  if (framesRun_ >= frameLimit_) return false;
  // The last frame carries the screenshot when no time was given.
  if (framesRun_ + 1 == frameLimit_ && !options_.screenshot.empty() && !options_.screenshotAt &&
      !shotTaken_) {
    TakeScreenshot(options_.screenshot);
    shotTaken_ = true;
  }
  Frame(step);
  ++framesRun_;
  return !quit_ && framesRun_ < frameLimit_;
}

bool FrameLoop::WindowedStep() {
  // The game's frames are 1/60 s of game time each, in a window as headless, so a play in the
  // window is the very play that the tests and the level verifier replay: the wall clock only says
  // how many frames are due. A window that fell behind runs the frames it missed undrawn and shows
  // the last (at most catchUpFrames at a time).
  using Clock = std::chrono::steady_clock;
  constexpr float step = 1.0f / 60.0f;
  // A frame a little early counts as due, so a loop paced to 60 a second runs one every time
  // instead of none and then two.
  constexpr double kEarly = 0.25 * step;
  if (paused_) {
    WaitInBackground();
    return !quit_;
  }
  auto now = Clock::now();
  if (framesRun_ == 0) {
    timeLimit_ = options_.seconds ? *options_.seconds : -1;
    owed_ = step;
  } else {
    owed_ += std::chrono::duration<double>(now - lastFrame_).count();
  }
  lastFrame_ = now;
  // Every pass runs a frame: one not due yet is waited for.
  if (owed_ + kEarly < step) {
    std::this_thread::sleep_for(std::chrono::duration<double>(step - kEarly - owed_));
    now = Clock::now();
    owed_ += std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
  }
  const int due = std::clamp(static_cast<int>((owed_ + kEarly) / step), 1, std::max(1, catchUpFrames));
  owed_ = std::clamp(owed_ - due * step, -kEarly, static_cast<double>(step));
  for (int i = 0; i < due && !quit_; ++i) {
    const bool lastFrame = (timeLimit_ >= 0 && engine_.time().time + step >= timeLimit_) ||
                           (options_.frames && framesRun_ + 1 >= *options_.frames);
    if (lastFrame && !options_.screenshot.empty() && !options_.screenshotAt && !shotTaken_) {
      TakeScreenshot(options_.screenshot);
      shotTaken_ = true;
    }
    if (renderer_) renderer_->drawFrames = i + 1 == due || lastFrame;
    Frame(step);
    ++framesRun_;
    if (lastFrame) quit_ = true;
    if (!quit_ && input_->inBackground()) {
      Pause();
      break;
    }
  }
  if (renderer_) renderer_->drawFrames = true;
  if (quit_) return false;
  if (paused_) return true;
  int target = engine_.time().targetFrameRate > 0 ? engine_.time().targetFrameRate : 60;
  std::this_thread::sleep_until(
      now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target)));
  return true;
}

// As on a phone sent to the background: the game saves (its pause handler), sound holds, and no
// frame runs, so the field stays exactly as it was until the window is back.
void FrameLoop::Pause() {
  paused_ = true;
  engine_.log().Info("The game is paused while its window is in the background");
  engine_.SendApplicationPause(true);
  if (AudioSystem* audio = AudioSystem::Of(engine_)) audio->SetPaused(true);
}

void FrameLoop::Resume() {
  paused_ = false;
  input_->ReturnedToForeground();
  if (AudioSystem* audio = AudioSystem::Of(engine_)) audio->SetPaused(false);
  engine_.SendApplicationPause(false);
  engine_.log().Info("The game goes on");
  // The time away is not game time: the next frame is one ordinary step.
  lastFrame_ = std::chrono::steady_clock::now();
  owed_ = 1.0 / 60.0;
}

void FrameLoop::WaitInBackground() {
  SDL_Event e;
  if (!Desktop()->WaitEventTimeout(&e, 100)) return;
  do {
    if (e.type == SDL_QUIT) {
      quit_ = true;
      return;
    }
    switch (Input::Classify(e)) {
      case WindowChange::ToForeground:
        Resume();
        return;
      case WindowChange::Resized:
        Screen::FitToDrawable(window_->drawableWidth(), window_->drawableHeight());
        break;
      default:
        break;
    }
    // The window shows the paused frame again when it is uncovered or resized.
    if (e.type == SDL_WINDOWEVENT && renderer_ &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      renderer_->RenderFrame(engine_);
  } while (Desktop()->PollEvent(&e));
}

void BuildPreviewScene(Engine& engine) {
  Object& cam = engine.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition(Vec3(0, 11, -10.5f));
  cam.transform().SetRotation(Euler(Vec3(52, 0, 0)));
  Camera& camera = cam.AddComponent<Camera>();
  camera.backgroundColor = Color{0.07f, 0.08f, 0.14f, 1};

  Object& floor = engine.CreateObject("Floor");
  floor.AddComponent<MeshRenderer>(Mesh::Box(Vec3(9, 0.2f, 18)), Material(Color{0.42f, 0.46f, 0.58f, 1}))
      .castShadows = false;
  floor.transform().SetPosition(Vec3(0, -0.1f, 0));

  // A fence of rounded bars around the field.
  auto bar = Mesh::RoundedBox(Vec3(0.3f, 0.6f, 18), 0.08f);
  for (float x : {-4.6f, 4.6f}) {
    Object& f = engine.CreateObject("Fence");
    f.transform().SetPosition(Vec3(x, 0.3f, 0));
    f.AddComponent<MeshRenderer>(bar, Material(Color{0.35f, 0.38f, 0.5f, 1}));
  }

  // A curve of glowing dominos, fading from warm to cool.
  auto domino = Mesh::RoundedBox(Vec3(0.9f, 1.6f, 0.25f), 0.06f);
  for (int i = 0; i < 9; ++i) {
    float a = i / 8.0f;
    Color c{1.0f - 0.8f * a, 0.35f + 0.3f * a, 0.2f + 0.8f * a, 1};
    Object& d = engine.CreateObject("Domino");
    d.transform().SetPosition(Vec3(-2.4f + 0.6f * i, 0.8f, 0.8f * i - 2.0f));
    d.transform().SetRotation(Euler(Vec3(0, 35 - 8 * i, 0)));
    d.AddComponent<MeshRenderer>(domino, Material::Glow(c, c, 0.35f + 0.15f * (i % 3), c, 1.0f));
  }

  Object& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition(Vec3(0, 0.5f, -6.5f));
  ball.AddComponent<MeshRenderer>(Mesh::Sphere(0.5f), Material(Color{0.95f, 0.95f, 0.98f, 1}))
      .material()
      .smoothness = 0.8f;
  Object& guide = engine.CreateObject("Guide");
  LineRenderer& line = guide.AddComponent<LineRenderer>();
  line.width = 0.08f;
  line.color = Color{1, 1, 1, 0.85f};
  line.SetPositions({Vec3(0, 0.5f, -6.5f), Vec3(-2.6f, 0.5f, -2.6f), Vec3(-3.6f, 0.5f, -0.6f)});

  Object& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& title = engine.CreateObject("Title", &canvasObject);
  RectTransform& rt = title.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = Vec2(0.5f, 1);
  rt.pivot = Vec2(0.5f, 1);
  rt.anchoredPosition = Vec2(0, -140);
  rt.sizeDelta = Vec2(1000, 160);
  Text& text = title.AddComponent<Text>();
  text.text = "Chainfall";
  text.fontSize = 110;
  text.bold = true;
  Object& hint = engine.CreateObject("Hint", &canvasObject);
  RectTransform& hr = hint.AddComponent<RectTransform>();
  hr.anchorMin = hr.anchorMax = Vec2(0.5f, 0);
  hr.pivot = Vec2(0.5f, 0);
  hr.anchoredPosition = Vec2(0, 160);
  hr.sizeDelta = Vec2(900, 140);
  hint.AddComponent<Image>().color = Color{0, 0, 0, 0.45f};
  Object& hintText = engine.CreateObject("Text", &hint);
  hintText.AddComponent<RectTransform>().Stretch();
  Text& ht = hintText.AddComponent<Text>();
  ht.text = "Drag to aim, let go to launch";
  ht.fontSize = 52;
}

}  // namespace cf
