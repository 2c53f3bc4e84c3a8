// chainfall-levels: the level designer's tool.
//
//   chainfall-levels resave N [--out DIR] [--resources DIR]
//       builds level N as the game does and writes it back as Level_N.json (RunMapSave)
//   chainfall-levels save-scene FILE [--from LEVEL.json] [--out DIR] [--resources DIR]
//       lays a scene out by code (the objects of LEVEL.json placed from their templates, as a
//       designer places them; the built-in sample layout without --from) and writes it as
//       FILE.json (MapDataSave)
//   chainfall-levels check N [--resources DIR]
//       builds level N and lists what it holds and every fault of its data: the loader's, and
//       each dia or ticket off the field or overlapping a domino or an obstacle before the shot
//
// Files go to DIR, or to the Data folder of the resources. A write that fails exits with 1.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "content/templates.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/shipped_files.h"
#include "game/game_manager.h"
#include "game/json_helper.h"
#include "game/level_events.h"
#include "game/level_file.h"
#include "game/map_data.h"
#include "game/map_save.h"
#include "playfield/basic_obstacle_control.h"
#include "playfield/domino_control.h"
#include "tools/layouts.h"
#include "tools/pickup_check.h"
#include "tools/standing_check.h"

namespace cf {
namespace {

struct ToolOptions {
  std::string command;
  std::string argument;
  std::string out;
  std::string resources;  // empty: the shipped data files
  std::string from;
};

int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "chainfall-levels: " << why << "\n";
  std::cerr << "Usage:\n"
               "  chainfall-levels resave N [--out DIR] [--resources DIR]\n"
               "  chainfall-levels save-scene FILE [--from LEVEL.json] [--out DIR] [--resources DIR]\n"
               "  chainfall-levels check N [--resources DIR]\n";
  return 2;
}

bool ParseLevel(const std::string& text, int& level) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
  return ec == std::errc() && end == text.data() + text.size() && level >= 1;
}

std::unique_ptr<Engine> MakeEngine(const ToolOptions& o) {
  EngineSetup setup;
  setup.resourcesRoot = o.resources;
  auto engine = std::make_unique<Engine>(std::move(setup));
  engine->AddModule<PhysicsWorld>();
  engine->log().EchoToStderr(true);
  content::RegisterContent(*engine);
  return engine;
}

// Builds level n in the game scene, as the start sequence does (no data folder: no save is read
// or written).
LevelBuilt BuildLevel(Engine& engine, int n) {
  LevelBuilt built;
  AddLevelListener(engine, [&](const LevelBuilt& l) { built = l; });
  GameManager::startLevel = n;
  engine.LoadScene(content::kGameScene);
  engine.Frame(1.0f / 60);
  RemoveLevelListeners(engine);
  return built;
}

MapSave& Tool(Engine& engine, const ToolOptions& o) {
  auto& save = engine.CreateObject("MapSave").AddComponent<MapSave>();
  if (!o.out.empty()) save.outputFolder = o.out;
  return save;
}

int Resave(const ToolOptions& o) {
  int n = 0;
  if (!ParseLevel(o.argument, n))
    return Usage("resave wants a level number from 1, not \"" + o.argument + "\"");
  auto engine = MakeEngine(o);
  LevelBuilt built = BuildLevel(*engine, n);
  if (built.file.empty()) {
    std::cerr << "chainfall-levels: level " << n << " has no level file; nothing to resave\n";
    return 1;
  }
  if (!Tool(*engine, o).RunMapSave()) return 1;
  std::printf("level %d (from %s): %d dominos, %d obstacles, %d dia, %d tickets written\n", n,
              built.file.c_str(), built.dominos, built.obstacles, built.dia, built.tickets);
  return 0;
}

int SaveScene(const ToolOptions& o) {
  if (o.argument.empty()) return Usage("save-scene wants a file name");
  auto engine = MakeEngine(o);
  engine->LoadScene(content::kGameScene);  // the field the designer lays the level out on
  if (o.from.empty()) {
    LayOutSample(*engine);
  } else {
    auto source = ReadLevelFile(o.from);
    if (!source) {
      std::cerr << "chainfall-levels: cannot read \"" << o.from << "\"\n";
      return 1;
    }
    std::vector<std::string> faults;
    auto records = JsonHelper::FromJson<MapData>(source->text, &faults);
    for (auto& f : faults) std::cerr << "chainfall-levels: " << o.from << ": " << f << "\n";
    if (!LayOutRecords(*engine, records)) return 1;
  }
  if (!Tool(*engine, o).MapDataSave(o.argument)) return 1;
  return 0;
}

int Check(const ToolOptions& o) {
  int n = 0;
  if (!ParseLevel(o.argument, n))
    return Usage("check wants a level number from 1, not \"" + o.argument + "\"");
  auto engine = MakeEngine(o);
  engine->log().EchoToStderr(false);
  LevelBuilt built = BuildLevel(*engine, n);
  int faults = 0;
  // The loader's lines about the level's data all begin with "Level".
  for (auto& line : engine->log().Lines())
    if (line.level != LogLevel::Info && line.text.rfind("Level", 0) == 0) {
      std::cout << "  fault: " << line.text << "\n";
      ++faults;
    }
  // Dia and tickets off the field, or in a domino or an obstacle as the level stands.
  for (auto& fault : PickupPlacementFaults(*engine)) {
    std::cout << "  fault: " << fault << "\n";
    ++faults;
  }
  // Dominos that do not stand still while the level waits for its shot (this plays the level on).
  for (auto& fault : DominosDisturbedBeforeTheShot(*engine)) {
    std::cout << "  fault: " << fault << "\n";
    ++faults;
  }
  std::printf("level %d: file %s, %d dominos, %d obstacles, %d dia, %d tickets, %d faults\n", n,
              built.file.empty() ? "(none)" : built.file.c_str(), built.dominos, built.obstacles, built.dia,
              built.tickets, faults);
  if (built.dominos == 0) std::printf("  a level without dominos can never be completed\n");
  return faults == 0 && built.dominos > 0 ? 0 : 1;
}

}  // namespace
}  // namespace cf

int main(int argc, char** argv) {
  cf::ToolOptions o;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return cf::Usage("");
  o.command = args[0];
  o.argument = args[1];
  for (size_t i = 2; i < args.size(); ++i) {
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    bool ok = true;
    if (args[i] == "--out")
      ok = value(o.out);
    else if (args[i] == "--resources")
      ok = value(o.resources);
    else if (args[i] == "--from")
      ok = value(o.from);
    else
      return cf::Usage("unknown option " + args[i]);
    if (!ok) return cf::Usage(args[i] + " needs a value");
  }
  if (o.resources.empty()) {
    cf::ResourceLookup shipped = cf::FindShippedResources();
    if (shipped.folder.empty()) {
      std::cerr << "chainfall-levels: " << shipped.error << "\n";
      return 1;
    }
    o.resources = shipped.folder.string();
  }
  if (o.command == "resave") return cf::Resave(o);
  if (o.command == "save-scene") return cf::SaveScene(o);
  if (o.command == "check") return cf::Check(o);
  return cf::Usage("unknown command " + o.command);
}
