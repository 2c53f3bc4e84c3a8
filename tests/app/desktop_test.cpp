// The game in a real window on an X server (run under xvfb-run): the keys through key events of the
// window, the refit after a resize, and the pause when the window goes to the background.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop_shell.h"
#include "app/frame_loop.h"
#include "content/scenes.h"
#include "economy/admob.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"
#include "game/game_manager.h"
#include "game/resolution_controller.h"
#include "persistence/save_data.h"
#include "persistence/save_data_controller.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"
#include "shell/vibration.h"
#include "tests/game/temp_dir.h"

namespace cf {
namespace {

// The button of that name under root (depth first).
Button* ButtonIn(Object* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name)
    if (auto* button = root->GetComponent<Button>()) return button;
  for (const auto& child : root->children())
    if (Button* found = ButtonIn(child.get(), name)) return found;
  return nullptr;
}

class DesktopGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    // The X driver by name, with a short retry: a busy X server can refuse the first connection.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int status = -1;
    for (int attempt = 0; attempt < 5 && status != 0; ++attempt) {
      if (attempt > 0) SDL_Delay(200);
      status = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    ASSERT_EQ(status, 0) << SDL_GetError();
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<PhysicsWorld>();
    engine->AddModule<DataFolder>(dir.path);
    ASSERT_TRUE(BuildSettingsModule::Install(*engine));
    content::RegisterContent(*engine);
    engine->LoadScene(content::kGameScene);
    AppOptions options;
    options.width = 540;
    options.height = 960;
    options.sizeGiven = true;
    loop = std::make_unique<FrameLoop>(*engine, options, dir.path.string());
    ASSERT_TRUE(loop->windowed());
    ASSERT_EQ(loop->window()->driver(), "x11");
    engine->AddModule<DesktopShell>();
    loop->escapeQuits = false;
    // The tests set the pointer for one frame at a time: each pass is one frame, however busy the
    // machine.
    loop->catchUpFrames = 1;
    Steps(3);
  }
  void TearDown() override {
    loop.reset();
    engine.reset();
    GameManager::_instance.Reset();
    SoundManager::Instance.Reset();
    Screen::SetSize(540, 960);
    Vibration::vibrateEnable = true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(loop->Step()) << "the run ended at step " << i;
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // A key as the window sends it, and the frame that reads it.
  void Press(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(loop->window()->sdl());
    e.key.keysym.sym = key;
    Push(e);
    Steps(1);
  }
  void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(loop->window()->sdl());
    e.window.event = event;
    Push(e);
  }
  // Steps until the window's drawable has the size and the game's screen has followed it (the
  // window's resize event was read), or a second has passed.
  void WaitForSize(int width, int height) {
    Window& w = *loop->window();
    auto followed = [&] {
      return w.drawableWidth() == width && w.drawableHeight() == height && Screen::height() == height &&
             Screen::placement().xMax() + Screen::placement().x == width;
    };
    for (int i = 0; i < 60 && !followed(); ++i) Steps(1);
    ASSERT_TRUE(followed()) << w.drawableWidth() << "x" << w.drawableHeight() << ", the game's screen "
                            << Screen::width() << "x" << Screen::height();
    Steps(1);
  }

  GameManager& game() { return GameManager::Instance(); }
  UiManager& ui() { return static_cast<UiManager&>(*game().uiManager); }
  static bool Shown(const Ref<Object>& screen) { return screen && screen->activeInHierarchy(); }
  std::string LevelLabel() { return game().LevelText ? game().LevelText->text : ""; }

  // The last record of the save file on disk.
  std::optional<SaveData> SavedRecord() {
    auto text = ReadWholeFile(dir.path / SaveDataController::kSaveFile);
    if (!text) return std::nullopt;
    const BuildSettings* settings = BuildSettingsModule::Of(*engine);
    auto json = SaveDataController::Decrypt(*text, settings->privateKey);
    return json ? LastRecordFromJson(*json) : std::nullopt;
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FrameLoop> loop;
};

TEST_F(DesktopGame, AWindowRunsFramesOfASixtiethOfASecondAndCatchesUpWhenBehind) {
  // Game time moves by 1/60 s a frame whatever the wall clock did, as in a headless run, so a play
  // in the window is the play the verifier replays.
  loop->catchUpFrames = 4;
  const long long first = engine->time().frameCount;
  const double start = engine->time().time;
  auto framesOfAPassAfter = [&](int milliseconds) {
    const long long before = engine->time().frameCount;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    EXPECT_TRUE(loop->Step());
    return engine->time().frameCount - before;
  };
  const long long behind = framesOfAPassAfter(42);  // two and a half frames and the pacing
  EXPECT_GE(behind, 2);
  EXPECT_LE(behind, 4);
  EXPECT_EQ(framesOfAPassAfter(200), 4) << "far behind: four, and the rest is let go";
  EXPECT_TRUE(Renderer::Of(*engine)->drawFrames) << "the shown frame is drawn";
  loop->catchUpFrames = 1;
  EXPECT_EQ(framesOfAPassAfter(200), 1);
  const long long frames = engine->time().frameCount - first;
  EXPECT_NEAR(engine->time().time - start, frames / 60.0, 1e-4) << "every frame is 1/60 s";
}

TEST_F(DesktopGame, EscapeClosesTheOpenScreenAndGoesBack) {
  struct Case {
    const char* screen;
    std::function<void(GameManager&, UiManager&)> open;
    Ref<Object> UiManager::*closed;  // shown before Escape, hidden after
    int level;                       // the lobby's level afterwards
  } cases[] = {
      {"settings", [](GameManager&, UiManager& ui) { ui.SettingsUiOpen(); }, &UiManager::settingsUi, 1},
      {"ball shop", [](GameManager&, UiManager& ui) { ui.BallShopOpen(); }, &UiManager::ballShop, 1},
      {"domino shop", [](GameManager&, UiManager& ui) { ui.DominoShopOpen(); }, &UiManager::dominoShop, 1},
      {"rate pop-up", [](GameManager&, UiManager& ui) { ui.ratePopUi->SetActive(true); },
       &UiManager::ratePopUi, 1},
      {"game screen", [](GameManager&, UiManager& ui) { ui.GameOpen(); }, &UiManager::gameUi, 1},
      {"game over", [](GameManager&, UiManager& ui) { ui.GameOver(); }, &UiManager::gameOverUi, 1},
      {"completion", [](GameManager& game, UiManager&) { game.Complete(); }, &UiManager::gameCompleteUi, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.open(game(), ui());
    Steps(1);
    ASSERT_TRUE(Shown(ui().*c.closed));
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown(ui().*c.closed));
    EXPECT_TRUE(Shown(ui().lobbyUi));
    EXPECT_FALSE(Shown(ui().quitPopUi));
    EXPECT_EQ(LevelLabel(), "LEVEL " + std::to_string(c.level));
    EXPECT_FALSE(ui().rateOff);
  }
  // Closing the settings by Escape saves them, as their close button does.
  Vibration::vibrateEnable = false;
  ui().SettingsUiOpen();
  Press(SDLK_ESCAPE);
  ASSERT_TRUE(SavedRecord());
  EXPECT_FALSE(SavedRecord()->haptic);
  EXPECT_FALSE(engine->quitRequested());
}

TEST_F(DesktopGame, EscapeWaitsWhileAScreenWithoutABackButtonIsShown) {
  // The cover of a rewarded ad that is still coming: nothing under it is closed, nothing is asked.
  Admob* ads = Admob::Instance();
  ASSERT_TRUE(ads && ads->screenImage);
  ads->screenImage->SetActive(true);
  ui().SettingsUiOpen();
  Press(SDLK_ESCAPE);
  EXPECT_TRUE(Shown(ads->screenImage));
  EXPECT_TRUE(Shown(ui().settingsUi));
  EXPECT_FALSE(Shown(ui().quitPopUi));
  ads->screenImage->SetActive(false);
  Press(SDLK_ESCAPE);
  EXPECT_FALSE(Shown(ui().settingsUi));
}

TEST_F(DesktopGame, EscapeInTheLobbyAsksBeforeQuitting) {
  Press(SDLK_ESCAPE);
  ASSERT_TRUE(Shown(ui().quitPopUi));
  EXPECT_FALSE(engine->quitRequested());
  // Staying closes the question; the game goes on.
  ASSERT_TRUE(ButtonIn(ui().quitPopUi.Get(), "StayButton"));
  ButtonIn(ui().quitPopUi.Get(), "StayButton")->Click();
  Steps(1);
  EXPECT_FALSE(Shown(ui().quitPopUi));
  EXPECT_TRUE(Shown(ui().lobbyUi));
  // A second Escape quits: the run ends after that frame, and its quit handler saves.
  Press(SDLK_ESCAPE);
  ASSERT_TRUE(Shown(ui().quitPopUi));
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(loop->window()->sdl());
  e.key.keysym.sym = SDLK_ESCAPE;
  Push(e);
  EXPECT_FALSE(loop->Step());
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(DesktopGame, TheQuitButtonOfTheQuestionQuits) {
  Press(SDLK_ESCAPE);
  ASSERT_TRUE(ButtonIn(ui().quitPopUi.Get(), "QuitButton"));
  ButtonIn(ui().quitPopUi.Get(), "QuitButton")->Click();
  EXPECT_FALSE(loop->Step());
}

TEST_F(DesktopGame, RRetriesAndNGoesOnFromTheScreensThatOfferThem) {
  // In the lobby neither key has a button to press.
  Press(SDLK_r);
  Press(SDLK_n);
  EXPECT_TRUE(Shown(ui().lobbyUi));
  EXPECT_EQ(LevelLabel(), "LEVEL 1");
  // The game-over screen's replay, the in-play retry, the completion screen's next level.
  ui().GameOver();
  Press(SDLK_r);
  EXPECT_TRUE(Shown(ui().lobbyUi));
  EXPECT_FALSE(Shown(ui().gameOverUi));
  EXPECT_EQ(LevelLabel(), "LEVEL 1");
  ui().GameOpen();
  Press(SDLK_r);
  EXPECT_TRUE(Shown(ui().lobbyUi));
  EXPECT_FALSE(Shown(ui().gameUi));
  game().Complete();
  Steps(1);
  Press(SDLK_r);  // the completion screen offers no replay
  EXPECT_TRUE(Shown(ui().gameCompleteUi));
  Press(SDLK_n);
  EXPECT_FALSE(Shown(ui().gameCompleteUi));
  EXPECT_TRUE(Shown(ui().lobbyUi));
  EXPECT_EQ(LevelLabel(), "LEVEL 2");
}

TEST_F(DesktopGame, MMutesMusicAndSoundAndTheSaveKeepsIt) {
  SoundManager& sound = *SoundManager::Instance.Get();
  auto toggle = [&](size_t k) { return ui().settingsUi->GetChild(k)->GetComponent<Toggle>(); };
  ASSERT_TRUE(sound.musicEnable && sound.soundEnable);
  Press(SDLK_m);
  EXPECT_FALSE(sound.musicEnable);
  EXPECT_FALSE(sound.soundEnable);
  EXPECT_FALSE(toggle(2)->isOn());
  EXPECT_FALSE(toggle(3)->isOn());
  ASSERT_TRUE(SavedRecord());
  EXPECT_FALSE(SavedRecord()->music);
  EXPECT_FALSE(SavedRecord()->sound);
  Press(SDLK_m);
  EXPECT_TRUE(sound.musicEnable && sound.soundEnable);
  EXPECT_TRUE(toggle(2)->isOn() && toggle(3)->isOn());
  EXPECT_TRUE(SavedRecord()->music && SavedRecord()->sound);
  // With only the music on, M silences it too.
  toggle(3)->SetIsOn(false);
  Press(SDLK_m);
  EXPECT_FALSE(sound.musicEnable || sound.soundEnable);
  EXPECT_FALSE(SavedRecord()->music || SavedRecord()->sound);
}

// The top bar of the overlay lies inside the window, just under its top edge (the game's screen
// lies at Screen::placement() in the window).
void ExpectTopBarInside(UiManager& ui, const Window& window) {
  auto* bar = ui.publicUi->GetChild(0)->GetComponent<RectTransform>();
  ASSERT_TRUE(bar);
  const Rect game = Screen::placement();
  Rect r = bar->ScreenRect();
  r.x += game.x;
  r.y += game.y;
  const float w = static_cast<float>(window.drawableWidth()), h = static_cast<float>(window.drawableHeight());
  EXPECT_GE(r.x, -1.0f);
  EXPECT_LE(r.xMax(), w + 1);
  EXPECT_GE(r.y, 0.0f);
  EXPECT_LE(r.yMax(), h + 1);
  EXPECT_GT(r.yMax(), h - 30) << "the top bar is not at the top of a " << w << "x" << h << " window";
}

Rect Viewport() {
  return Camera::main()->viewport;
}

TEST_F(DesktopGame, TheScreensAndTheViewportAreFittedAgainAfterAResize) {
  ExpectTopBarInside(ui(), *loop->window());
  const Rect barAtStart = ui().publicUi->GetChild(0)->GetComponent<RectTransform>()->ScreenRect();
  const Vec3 aimFrom = game().cameraPos;
  struct Size {
    int width, height;
    Rect game;  // where the game's screen lies in the window
  } sizes[] = {
      {800, 700, {203, 0, 394, 700}},  // landscape: the game at 9:16 between bands
      {540, 1200, {0, 0, 540, 1200}},  // portrait: all of it, the camera's picture letterboxed
      {540, 960, {0, 0, 540, 960}},
  };
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    SDL_SetWindowSize(loop->window()->sdl(), size.width, size.height);
    WaitForSize(size.width, size.height);
    EXPECT_EQ(Screen::placement(), size.game);
    EXPECT_EQ(Screen::width(), int(size.game.width));
    ExpectTopBarInside(ui(), *loop->window());
    // The camera keeps the standard shape.
    auto fitted = FittedViewport(1920.0f / 1080.0f, false, Screen::width(), Screen::height());
    ASSERT_TRUE(fitted);
    EXPECT_EQ(Viewport(), *fitted);
    // Aiming measures from the ball's point on the screen as it is now.
    EXPECT_EQ(game().cameraPos, Camera::main()->WorldToScreenPoint(game().PlayerStartPosition()));
  }
  EXPECT_EQ(ui().publicUi->GetChild(0)->GetComponent<RectTransform>()->ScreenRect(), barAtStart);
  EXPECT_EQ(game().cameraPos, aimFrom);
  EXPECT_EQ(Viewport(), (Rect{0, 0, 1, 1}));
}

void PushMouse(Window& window, Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(window.sdl());
  e.button.x = x;
  e.button.y = y;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  SDL_PushEvent(&e);
}

TEST_F(DesktopGame, InALandscapeWindowTheBandsBesideTheGameTakeNoPress) {
  SDL_SetWindowSize(loop->window()->sdl(), 800, 700);
  WaitForSize(800, 700);
  Input& input = *Input::Of(*engine);
  // A press in the left band is none; one in the game's screen lands on its pixels.
  PushMouse(*loop->window(), SDL_MOUSEBUTTONDOWN, 100, 350);
  Steps(1);
  EXPECT_FALSE(input.button(0));
  PushMouse(*loop->window(), SDL_MOUSEBUTTONUP, 100, 350);
  Steps(2);
  PushMouse(*loop->window(), SDL_MOUSEBUTTONDOWN, 400, 350);
  Steps(1);
  EXPECT_TRUE(input.button(0));
  EXPECT_EQ(input.position(), Vec3(400 - 203, 700 - 1 - 350, 0));
  PushMouse(*loop->window(), SDL_MOUSEBUTTONUP, 400, 350);
  Steps(1);
}

TEST_F(DesktopGame, F11SwitchesToFullScreenAndBackAndF12KeepsTheFrame) {
  Press(SDLK_F11);
  EXPECT_TRUE(loop->window()->fullscreen());
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  WaitForSize(desktop.w, desktop.h);
  ExpectTopBarInside(ui(), *loop->window());
  Press(SDLK_F11);
  WaitForSize(540, 960);
  EXPECT_FALSE(loop->window()->fullscreen());
  ExpectTopBarInside(ui(), *loop->window());
  Press(SDLK_F12);
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path / "Screenshots"))
    shots.push_back(entry);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].extension(), ".png");
}

// Where everything on the field is: the ball and every domino, placed and turned.
std::vector<float> Field(GameManager& game) {
  std::vector<float> out;
  auto add = [&](Object* o) {
    if (!o) return;
    const Vec3 p = o->transform().position();
    const Quat q = o->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  };
  add(game.tempBall.Get());
  for (const Ref<Object>& d : game.dominoObject) add(d.Get());
  return out;
}

// How the window goes away and comes back.
struct Away {
  const char* what;
  Uint32 awayType, backType;  // SDL_WINDOWEVENT: the window events below
  Uint8 awayEvent, backEvent;
};

class DesktopPause : public DesktopGame, public ::testing::WithParamInterface<Away> {
 protected:
  void Send(Uint32 type, Uint8 event) {
    if (type == SDL_WINDOWEVENT) return PushWindowEvent(event);
    SDL_Event e{};
    e.type = type;
    Push(e);
  }
};

TEST_P(DesktopPause, SavesAndTheGameResumesWithTheFieldUnchanged) {
  const Away& away = GetParam();
  Input& input = *Input::Of(*engine);
  // Level 1's winning shot, dragged from the ball, and the ball on its way.
  const Vec2 from(game().cameraPos), to = from + Vec2(0, -150);
  for (int i = 0; i <= 8; ++i) {
    input.InjectPointer(from + (to - from) * (float(i) / 8), true);
    Steps(1);
  }
  input.InjectPointer(to, false);
  Steps(10);
  ASSERT_TRUE(game().gamePlayChk);
  // A change the game has not saved yet.
  Vibration::vibrateEnable = false;
  ASSERT_TRUE(SavedRecord());
  ASSERT_TRUE(SavedRecord()->haptic);

  Send(away.awayType, away.awayEvent);
  Steps(1);
  ASSERT_TRUE(loop->paused());
  ASSERT_TRUE(SavedRecord());
  EXPECT_FALSE(SavedRecord()->haptic) << "the pause did not save";
  const std::vector<float> field = Field(game());
  const long long frame = engine->time().frameCount;
  const double time = engine->time().time;
  Steps(3);  // each waits a moment for the window to come back
  EXPECT_TRUE(loop->paused());
  EXPECT_EQ(engine->time().frameCount, frame);
  EXPECT_EQ(Field(game()), field);

  Send(away.backType, away.backEvent);
  Steps(1);
  ASSERT_FALSE(loop->paused());
  EXPECT_EQ(Field(game()), field);
  Steps(1);
  EXPECT_EQ(engine->time().frameCount, frame + 1);
  EXPECT_LT(engine->time().time - time, 0.05) << "the time away counted as game time";
  // The play goes on from there: the ball moves on and the timer runs.
  Steps(5);
  EXPECT_NE(Field(game()), field);
  EXPECT_TRUE(game().gamePlayChk);
}

INSTANTIATE_TEST_SUITE_P(Away, DesktopPause,
                         ::testing::Values(Away{"Minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT,
                                                SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                           Away{"FocusLost", SDL_WINDOWEVENT, SDL_WINDOWEVENT,
                                                SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           Away{"SentToTheBackground", SDL_APP_DIDENTERBACKGROUND,
                                                SDL_APP_DIDENTERFOREGROUND, 0, 0}),
                         [](const ::testing::TestParamInfo<Away>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
}  // namespace cf
