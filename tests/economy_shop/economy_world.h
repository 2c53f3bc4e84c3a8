#pragma once
// A headless game for the shop and daily bonus tests: the shipped scene and resources, physics, the
// sound recorder, a set clock the test moves, and a real data folder with build settings so that
// saves and the gain log are written. A second world on the same folder loads what the first saved.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "content/scenes.h"
#include "economy/daily_bonus_manager.h"
#include "economy/shop_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/render/screen.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/ball_list.h"
#include "game/game_manager.h"
#include "persistence/save_data_controller.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"
#include "tests/game/temp_dir.h"

namespace cf::economy_test {

inline const std::string kLogKey = "test-key-two-16";

class EconomyWorld {
 public:
  explicit EconomyWorld(const std::filesystem::path& data, DateTime now = {2026, 3, 14, 10, 0, 0})
      : folder(data) {
    Screen::SetSize(1080, 1920);
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    auto fixed = std::make_unique<FixedClock>(now);
    clock = fixed.get();
    setup.clock = std::move(fixed);
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<Input>();
    engine->AddModule<PhysicsWorld>();
    engine->AddModule<AudioSystem>(AudioSystem::Output::Recorder);
    BuildSettings settings;
    settings.privateKey = "test-key-one-16";
    settings.privateKey1 = kLogKey;
    engine->AddModule<DataFolder>(data);
    engine->AddModule<BuildSettingsModule>(settings);
    content::RegisterContent(*engine);
  }
  ~EconomyWorld() {
    engine.reset();
    GameManager::_instance.Reset();
    SoundManager::Instance.Reset();
    Screen::SetSize(540, 960);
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
  ShopManager& shop() { return *game().ShopManager.Get(); }
  DailyBonusManager& bonus() { return *game().DailyBonusManager.Get(); }

  // Sets the shown balance to amount (the userDia property takes its stored form).
  void SetBalance(int amount) { game().SetUserDia(amount - GameManager::changeNum); }

  static void Click(Object* o) {
    ASSERT_TRUE(o);
    auto* button = o->GetComponent<Button>();
    ASSERT_TRUE(button) << o->name << " is no button";
    button->Click();
  }
  static bool Interactable(const Ref<Object>& o) {
    auto* button = o ? o->GetComponent<Button>() : nullptr;
    return button && button->interactable;
  }
  static std::string Sprite(Object* o) {
    auto* image = o ? o->GetComponent<Image>() : nullptr;
    return image ? image->sprite : "<no image>";
  }

  std::string GainLogText() const { return ReadFile(folder / "other" / "promo.json"); }
  // The gain-log records written since a mark taken with GainLogText(); the new text is exactly
  // their encrypted chunks, one after another, so it is split where each decrypts.
  std::vector<nlohmann::json> RecordsSince(const std::string& before) const {
    std::string text = GainLogText();
    EXPECT_EQ(text.compare(0, before.size(), before), 0) << "earlier records changed";
    std::string rest = text.substr(before.size());
    std::vector<nlohmann::json> out;
    size_t start = 0;
    for (size_t end = 4; end <= rest.size() && start < rest.size(); end += 4) {
      std::optional<std::string> plain =
          SaveDataController::Decrypt(rest.substr(start, end - start), kLogKey);
      if (!plain) continue;
      auto parsed = nlohmann::json::parse(*plain, nullptr, false);
      if (parsed.is_discarded() || !parsed.is_object()) continue;
      out.push_back(parsed);
      start = end;
    }
    EXPECT_EQ(start, rest.size()) << "text after the last record";
    return out;
  }

  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path folder;
  FixedClock* clock = nullptr;
  std::unique_ptr<Engine> engine;
};

inline nlohmann::json Record(const std::string& type, int index, int amount, const std::string& path,
                             int spent) {
  return {
      {"gainType", type}, {"shopIndex", index}, {"amount", amount}, {"gainPath", path}, {"diaSpent", spent}};
}

// The fields of a record that a test fixes (its stamp and balance are checked on their own).
inline nlohmann::json Gist(const nlohmann::json& record) {
  return {{"gainType", record.value("gainType", "")},
          {"shopIndex", record.value("shopIndex", -1)},
          {"amount", record.value("amount", -1)},
          {"gainPath", record.value("gainPath", "")},
          {"diaSpent", record.value("diaSpent", -1)}};
}

}  // namespace cf::economy_test
