#pragma once
// A headless game for the screen and sound tests: the shipped resources (levels, sound clips), the
// pointer, physics, the sound recorder, a scripted browser and, when asked, a real data folder with
// build settings. The screen size and safe area are set for the test and put back afterwards.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/templates.h"
#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/browser.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/render/screen.h"
#include "engine/ui/controls.h"
#include "game/game_manager.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"
#include "shell/vibration.h"
#include "tests/game/temp_dir.h"

namespace cf::shell_test {

// Keeps the links it is asked to open.
class RecordingBrowser : public Browser {
 public:
  bool OpenURL(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

struct WorldSetup {
  std::filesystem::path dataFolder;  // empty: no saves
  int screenWidth = 1080, screenHeight = 1920;
  std::optional<Rect> safeArea;
  std::string storePage = "https://store.example.com/chainfall";
  std::string supportPage = "https://support.example.com/chainfall";
  bool start = true;

  static WorldSetup WithData(std::filesystem::path folder) {
    WorldSetup s;
    s.dataFolder = std::move(folder);
    return s;
  }
  static WorldSetup WithScreen(int width, int height, std::optional<Rect> safe) {
    WorldSetup s;
    s.screenWidth = width;
    s.screenHeight = height;
    s.safeArea = safe;
    return s;
  }
  static WorldSetup WithoutLinks() {
    WorldSetup s;
    s.storePage.clear();
    s.supportPage.clear();
    return s;
  }
};

class ShellWorld {
 public:
  explicit ShellWorld(WorldSetup s = {}) {
    Screen::SetSize(s.screenWidth, s.screenHeight);
    Screen::SetSafeArea(s.safeArea);
    Vibration::vibrateEnable = true;
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    setup.clock = std::make_unique<FixedClock>(DateTime{2026, 3, 14, 10, 0, 0});
    engine = std::make_unique<Engine>(std::move(setup));
    input = &engine->AddModule<Input>();
    engine->AddModule<PhysicsWorld>();
    audio = &engine->AddModule<AudioSystem>(AudioSystem::Output::Recorder);
    BuildSettings settings;
    settings.privateKey = "test-key-one-16";
    settings.privateKey1 = "test-key-two-16";
    settings.storePage = s.storePage;
    settings.supportPage = s.supportPage;
    if (!s.dataFolder.empty()) engine->AddModule<DataFolder>(s.dataFolder);
    engine->AddModule<BuildSettingsModule>(settings);
    auto recording = std::make_unique<RecordingBrowser>();
    browser = recording.get();
    engine->AddModule<BrowserModule>(std::move(recording));
    content::RegisterContent(*engine);
    if (s.start) Start();
  }
  ~ShellWorld() {
    engine.reset();
    GameManager::_instance.Reset();
    SoundManager::Instance.Reset();
    Screen::SetSafeArea(std::nullopt);
    Screen::SetSize(540, 960);
    Vibration::vibrateEnable = true;
  }

  void Start() {
    engine->LoadScene(content::kGameScene);
    Frame();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine->Frame(1.0f / 60);
  }

  GameManager& game() { return GameManager::Instance(); }
  UiManager& ui() { return static_cast<UiManager&>(*game().uiManager); }
  SoundManager& sound() { return *SoundManager::Instance.Get(); }

  // The clips the effects player started since the mark (a count of played sounds).
  size_t Mark() const { return audio->played().size(); }
  std::vector<std::string> EffectsSince(size_t mark) const { return ClipsSince(mark, "SoundPlayer"); }
  std::vector<std::string> ClipsSince(size_t mark, const std::string& source) const {
    std::vector<std::string> out;
    const auto& played = audio->played();
    for (size_t i = mark; i < played.size(); ++i)
      if (played[i].source == source) out.push_back(played[i].clip);
    return out;
  }

  static bool Shown(const Ref<Object>& screen) { return screen && screen->activeSelf(); }
  static void Click(Object* buttonObject) {
    ASSERT_TRUE(buttonObject);
    auto* button = buttonObject->GetComponent<Button>();
    ASSERT_TRUE(button) << buttonObject->name << " is no button";
    button->Click();
  }
  static Toggle* ToggleAt(Object* parent, size_t index) {
    Object* o = parent ? parent->GetChild(index) : nullptr;
    return o ? o->GetComponent<Toggle>() : nullptr;
  }

  // The finger, one frame per call; a shot drags from the ball's screen point by (dx, dy) pixels.
  void Touch(Vec2 at, bool held) {
    input->InjectPointer(at, held);
    Frame();
  }
  void Shot(float dx, float dy) {
    const Vec2 from(game().cameraPos);
    const Vec2 to = from + Vec2(dx, dy);
    Touch(from, true);
    for (int i = 1; i <= 8; ++i) Touch(from + (to - from) * (float(i) / 8), true);
    Touch(to, true);
    Touch(to, false);
  }
  // Steps frames until the test holds or the time runs out; true when it held.
  template <class F>
  bool RunUntil(F done, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  AudioSystem* audio = nullptr;
  RecordingBrowser* browser = nullptr;
};

}  // namespace cf::shell_test
