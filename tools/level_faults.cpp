#include "tools/level_faults.h"

#include "content/scenes.h"
#include "content/templates.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/game_manager.h"
#include "game/map_save.h"
#include "tools/layouts.h"
#include "tools/pickup_check.h"
#include "tools/standing_check.h"

namespace cf {

namespace {

std::unique_ptr<Engine> ToolEngine(const std::string& resources) {
  EngineSetup setup;
  setup.resourcesRoot = resources;
  auto engine = std::make_unique<Engine>(std::move(setup));
  engine->AddModule<PhysicsWorld>();
  content::RegisterContent(*engine);
  return engine;
}

}  // namespace

CheckedLevel CheckLevel(const std::string& resources, int n, const std::string& file) {
  CheckedLevel out;
  auto engine = ToolEngine(resources);
  // No data folder: no save is read or written.
  AddLevelListener(*engine, [&](const LevelBuilt& l) { out.built = l; });
  GameManager::levelFileOverride = file;
  GameManager::startLevel = n;
  engine->LoadScene(content::kGameScene);
  engine->Frame(1.0f / 60);
  RemoveLevelListeners(*engine);
  // The loader's lines about the level's data all begin with "Level".
  for (auto& line : engine->log().Lines())
    if (line.level != LogLevel::Info && line.text.rfind("Level", 0) == 0) out.faults.push_back(line.text);
  // Dia and tickets off the field, or in a domino or an obstacle as the level stands.
  for (auto& fault : PickupPlacementFaults(*engine)) out.faults.push_back(fault);
  // Dominos that do not stand still while the level waits for its shot (this plays the level on).
  for (auto& fault : DominosDisturbedBeforeTheShot(*engine)) out.faults.push_back(fault);
  return out;
}

bool SaveThroughTool(const std::string& resources, const std::vector<MapData>& records,
                     const std::string& dir, const std::string& name, std::string* why) {
  auto engine = ToolEngine(resources);
  engine->LoadScene(content::kGameScene);  // the field the designer lays the level out on
  if (!LayOutRecords(*engine, records)) {
    if (why) *why = "a record names a template that does not exist";
    return false;
  }
  auto& save = engine->CreateObject("MapSave").AddComponent<MapSave>();
  save.outputFolder = dir;
  if (!save.MapDataSave(name)) {
    if (why) *why = "cannot write " + save.lastFile().string();
    return false;
  }
  return true;
}

}  // namespace cf
