#pragma once
// A whole sitting for tests: the shipped levels and their known shots, a real save in a temporary
// data folder, the ad network's simulation, the interface system and a finger that taps the real
// buttons where a player sees them (a covered or hidden button cannot be tapped), all in one
// process from level to level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/trace.h"
#include "playfield/solutions.h"
#include "shell/ui_manager.h"
#include "tests/game/temp_dir.h"

namespace cf::sitting_test {

class SittingWorld {
 public:
  explicit SittingWorld(int startLevel = 1, ads::SimulatedAdSettings adSettings = {}) {
    Screen::SetSize(540, 960);
    Screen::SetSafeArea(std::nullopt);
    std::filesystem::create_directories(data.path);
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    setup.clock = std::make_unique<FixedClock>(DateTime{2026, 3, 14, 10, 0, 0});
    engine = std::make_unique<Engine>(std::move(setup));
    input = &engine->AddModule<Input>();
    engine->AddModule<PhysicsWorld>();
    engine->AddModule<DataFolder>(data.path);
    BuildSettings keys;
    keys.privateKey = "sitting-key-0016";
    keys.privateKey1 = "sitting-key-0027";
    keys.testAdUnits = {"app-test", "banner-test", "interstitial-test", "rewarded-test"};
    engine->AddModule<BuildSettingsModule>(keys);
    sdk = &engine->AddModule<ads::SimulatedAdSdk>(std::move(adSettings));
    ui = &engine->AddModule<UiSystem>();
    content::RegisterContent(*engine);
    Log log;
    shots = LoadSolutions(SolutionsFile(CHAINFALL_RESOURCES_DIR), log);
    Trace::Enable(true);
    Trace::SetSink([this](const std::string& line) {
      const auto at = line.find("\"event\":\"");
      if (at != std::string::npos) events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
    });
    GameManager::startLevel = startLevel;
    engine->LoadScene(content::kGameScene);
    Frame();
    GameManager::startLevel = 0;
  }
  ~SittingWorld() {
    Trace::Enable(false);
    Trace::SetSink(nullptr);
    engine.reset();
    GameManager::_instance.Reset();
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine->Frame(1.0f / 60);
  }
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
  template <class F>
  bool FramesUntil(F done, double seconds = 30) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  GameManager& game() { return GameManager::Instance(); }
  UiManager& screens() { return static_cast<UiManager&>(*game().uiManager); }
  static bool Shown(const Object* o) { return o && o->activeInHierarchy(); }

  // A finger's tap on a control, once it can be reached (a screen may still be coming up or a
  // cover going): false (and a test failure) when it cannot be reached within two seconds.
  bool Tap(Object* control) {
    std::optional<Vec2> at;
    FramesUntil([&] { return (at = control ? ui->TapPoint(*engine, *control) : std::nullopt).has_value(); },
                2);
    EXPECT_TRUE(at) << (control ? control->name : std::string("(none)")) << " cannot be tapped";
    if (!at) return false;
    input->InjectPointer(*at, true);
    Frame();
    input->InjectPointer(*at, false);
    Frame();
    return true;
  }
  // A drag from the ball's screen point by the shot's offset, pressed at its moment after now.
  void Shoot(const Shot& shot) {
    Seconds(shot.pressAt);
    const Vec2 from(game().cameraPos);
    const Vec2 to = from + shot.drag;
    input->InjectPointer(from, true);
    Frame();
    for (int i = 1; i <= 8; ++i) {
      input->InjectPointer(from + (to - from) * (static_cast<float>(i) / 8), true);
      Frame();
    }
    for (int i = 0; i < 2; ++i) {
      input->InjectPointer(to, true);
      Frame();
    }
    input->InjectPointer(to, false);
    Frame();
  }
  Shot ShotFor(int level) {
    const std::optional<Shot> shot = KnownShotFor(shots, level);
    EXPECT_TRUE(shot) << "level " << level << " has no known shot";
    return shot.value_or(Shot{});
  }
  // The daily bonus calendar, if it is up, claimed and closed as a player does, and the rate
  // prompt that may follow it put off.
  void ClaimTheDailyBonus() {
    Object& calendar = game().DailyBonusManager->object();
    if (!Shown(&calendar)) return;
    Tap(calendar.GetChild(0)->GetChild(4));
    Tap(calendar.GetChild(1)->GetChild(3));
    if (Shown(screens().ratePopUi.Get())) Tap(screens().ratePopUi->FindChild("LaterButton"));
  }
  // Waits for the play to end on the completion screen (true) or the game-over screen (false).
  bool PlayEndsComplete() {
    FramesUntil([&] { return Shown(screens().gameCompleteUi.Get()) || Shown(screens().gameOverUi.Get()); });
    return Shown(screens().gameCompleteUi.Get());
  }
  int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  TempDir data;
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  ads::SimulatedAdSdk* sdk = nullptr;
  std::vector<cf::KnownShot> shots;
  std::vector<std::string> events;
};

}  // namespace cf::sitting_test
