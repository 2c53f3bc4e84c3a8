#pragma once
// A headless game for tests: an engine with physics on a temporary resources folder holding the
// level files a test writes, the content's templates and scenes, and a way into the controller's
// private state.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/templates.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "game/game_manager.h"
#include "game/json_helper.h"
#include "game/level_events.h"
#include "game/map_data.h"
#include "tests/game/temp_dir.h"

namespace cf {

class GameManagerTestAccess {
 public:
  static int gameCompleteCount(const GameManager& g) { return g.gameCompleteCount; }
  static int playDiaCount(const GameManager& g) { return g.playDiaCount; }
  static const std::vector<const Template*>& dominoPrefab(const GameManager& g) { return g.dominoPrefab; }
  static void Load(GameManager& g, const std::string& name) { g.Load(name); }
  static void ActiveObjectOff(GameManager& g) { g.ActiveObjectOff(); }
  static void PlayerSetting(GameManager& g) { g.PlayerSetting(); }
  static void DailyBonusAtStart(GameManager& g) { g.DailyBonusAtStart(); }
  static void ShowHeldTickets(GameManager& g) { g.ShowHeldTickets(); }
  static Image* TicketIcon(const GameManager& g, int k) { return g.TicketIcon(k); }
};

namespace testing_support {

inline MapData Domino(Vec3 pos, int design = 0) {
  MapData r;
  r.Type = 0;
  r.name = "DominoCommon0" + std::string(design < 10 ? "0" : "") + std::to_string(design);
  r.Pos = pos;
  r.Rot = IdentityRotation();
  r.StartGlowPower = 0.2f;
  r.StartGlowStrength = 0.5f;
  return r;
}
inline MapData Obstacle(const std::string& name, Vec3 pos) {
  MapData r;
  r.Type = 100;
  r.name = name;
  r.Pos = pos;
  r.Rot = IdentityRotation();
  return r;
}
inline MapData Pickup(int type, Vec3 pos) {
  MapData r;
  r.Type = type;
  r.name = type >= 400 ? "Ticket" : "Dia_000";
  r.Pos = pos;
  r.Rot = IdentityRotation();
  return r;
}

// A row of n dominos along z, standing on the floor.
inline std::vector<MapData> DominoRow(int n, float z0 = -2) {
  std::vector<MapData> out;
  for (int i = 0; i < n; ++i) out.push_back(Domino({0, 1.1f, z0 + 0.7f * i}, i % 12));
  return out;
}

class GameWorld {
 public:
  // With a data folder the saves are real: the encrypted save file and the gain log go there.
  explicit GameWorld(bool startGame = true, std::filesystem::path resources = {},
                     std::filesystem::path dataFolder = {}) {
    std::filesystem::create_directories(dir.path / "Data");
    EngineSetup setup;
    setup.resourcesRoot = resources.empty() ? dir.path : resources;
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<PhysicsWorld>();
    if (!dataFolder.empty()) {
      engine->AddModule<DataFolder>(dataFolder);
      BuildSettings keys;
      keys.privateKey = "test-key-one-16";
      keys.privateKey1 = "test-key-two-16";
      engine->AddModule<BuildSettingsModule>(keys);
    }
    content::RegisterContent(*engine);
    AddLevelListener(*engine, [this](const LevelBuilt& l) { built.push_back(l); });
    if (startGame) Start();
  }
  ~GameWorld() {
    RemoveLevelListeners(*engine);
    engine.reset();
  }

  void WriteLevel(int n, const std::vector<MapData>& records) { WriteText(n, JsonHelper::ToJson(records)); }
  void WriteText(int n, const std::string& text) {
    std::ofstream(dir.path / "Data" / ("Level_" + std::to_string(n) + ".json")) << text;
  }

  // Loads the scene "Game"; the controller's start sequence runs in the first frame.
  void Start() {
    engine->LoadScene(content::kGameScene);
    Frame();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine->Frame(1.0f / 60);
  }

  GameManager& game() { return GameManager::Instance(); }
  int Active(const std::vector<Ref<Object>>& list) {
    int n = 0;
    for (auto& o : list)
      if (o && o->activeInHierarchy()) ++n;
    return n;
  }

  TempDir dir;
  std::unique_ptr<Engine> engine;
  std::vector<LevelBuilt> built;
};

}  // namespace testing_support
}  // namespace cf
