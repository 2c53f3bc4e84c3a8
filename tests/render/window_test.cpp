// The real window on an X server (run under xvfb-run): a known coloured box shows at its projected
// pixel in the screenshot, and mouse events from the window reach the pointer and the interface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace cf {
namespace {

class RenderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    // The X driver by name: left to choose, SDL falls back to another driver when a connection to
    // the X server fails for a moment (seen on a loaded machine); a short retry rides that out.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    int status = -1;
    for (int attempt = 0; attempt < 5 && status != 0; ++attempt) {
      if (attempt > 0) SDL_Delay(200);
      status = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    ASSERT_EQ(status, 0) << SDL_GetError();
    WindowSettings ws;
    ws.vsync = false;
    window = Window::Create(ws, log);
    ASSERT_TRUE(window) << (log.Lines().empty() ? "" : log.Lines().back().text);
    ASSERT_EQ(window->driver(), "x11");
    Screen::SetSize(window->drawableWidth(), window->drawableHeight());
    engine = std::make_unique<Engine>();
    input = &engine->AddModule<Input>(window.get());
    engine->AddModule<UiSystem>();
    renderer = &engine->AddModule<Renderer>(window.get());
  }
  void TearDown() override {
    engine.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Log log;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  Renderer* renderer = nullptr;
};

TEST_F(RenderWindow, AColouredBoxShowsAtItsProjectedPixelInTheScreenshot) {
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  Object& cam = engine->CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition(Vec3(0, 6, -7));
  cam.transform().SetRotation(Euler(Vec3(40, 0, 0)));
  Camera& camera = cam.AddComponent<Camera>();
  Object& box = engine->CreateObject("Box");
  box.transform().SetPosition(Vec3(-1, 0.5f, 1));
  box.AddComponent<MeshRenderer>(Mesh::Box(), Material(Color{0.1f, 0.2f, 0.95f, 1}));
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("cf_window_" + std::to_string(getpid()) + ".png");
  renderer->RequestScreenshot(file);
  engine->Frame(1.0f / 60);
  auto shot = LoadPng(file);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 540);
  EXPECT_EQ(shot->height, 960);
  Vec3 at = camera.WorldToScreenPoint(Vec3(-1, 0.5f, 1));
  Pixel p = shot->At(int(at.x), int(at.y));
  EXPECT_GT(p.b, 120);
  EXPECT_GT(p.b, 2 * p.r);
  // Away from the box: the camera's background.
  Pixel corner = shot->At(3, 956);
  EXPECT_NEAR(corner.r, int(camera.backgroundColor.r * 255 + 0.5f), 1);
  EXPECT_NEAR(corner.b, int(camera.backgroundColor.b * 255 + 0.5f), 1);
  std::filesystem::remove(file);
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = 0;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
  }
  SDL_PushEvent(&e);
}

TEST_F(RenderWindow, MouseEventsOfTheWindowClickAButton) {
  Object& canvasObject = engine->CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& b = engine->CreateObject("Button", &canvasObject);
  RectTransform& rt = b.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = Vec2(0, 0);
  rt.anchoredPosition = Vec2(200, 300);  // canvas units: pixels (100, 150) from the bottom left
  rt.sizeDelta = Vec2(100, 100);
  b.AddComponent<Image>();
  int clicks = 0;
  b.AddComponent<Button>().AddListener([&] { ++clicks; });
  // Window coordinates run from the top: pixel row 150 from the bottom is window row 960 - 1 - 150.
  // The X server's own pointer is moved there first (its motion event arrives a little later).
  SDL_WarpMouseInWindow(window->sdl(), 100, 809);
  for (int i = 0; i < 300 && input->position() != Vec3(100, 150, 0); ++i) {
    SDL_Delay(10);
    engine->Frame(1.0f / 60);
  }
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 809);
  engine->Frame(1.0f / 60);
  EXPECT_TRUE(input->buttonDown(0));
  EXPECT_EQ(input->position(), Vec3(100, 150, 0));
  EXPECT_TRUE(input->PointerOverUi());
  PushMouse(SDL_MOUSEBUTTONUP, 100, 809);
  engine->Frame(1.0f / 60);
  EXPECT_TRUE(input->buttonUp(0));
  EXPECT_EQ(clicks, 1);
  // A click quicker than a frame still presses and releases.
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 809);
  PushMouse(SDL_MOUSEBUTTONUP, 100, 809);
  engine->Frame(1.0f / 60);
  EXPECT_TRUE(input->buttonDown(0));
  engine->Frame(1.0f / 60);
  EXPECT_TRUE(input->buttonUp(0));
  EXPECT_EQ(clicks, 2);
  // Closing the window asks the app to quit.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine->Frame(1.0f / 60);
  EXPECT_TRUE(input->quitRequested());
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

TEST_F(RenderWindow, TheFirstTouchIsThePointerAndMultiTouchCanBeSwitchedOff) {
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    input->multiTouchEnabled = multi;
    // Touch coordinates are fractions of the window from its top-left corner.
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);
    engine->Frame(1.0f / 60);
    EXPECT_TRUE(input->buttonDown(0));
    EXPECT_EQ(input->position(), Vec3(135, 959 - 720, 0));
    EXPECT_EQ(input->touchCount(), multi ? 2 : 1);
    // The second finger moving does not move the pointer; the first one does.
    PushFinger(SDL_FINGERMOTION, 8, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    engine->Frame(1.0f / 60);
    EXPECT_EQ(input->position(), Vec3(270, 959 - 240, 0));
    EXPECT_TRUE(input->button(0));
    PushFinger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    engine->Frame(1.0f / 60);
    EXPECT_TRUE(input->buttonUp(0));
    EXPECT_EQ(input->touchCount(), 0);
  }
}

}  // namespace
}  // namespace cf
