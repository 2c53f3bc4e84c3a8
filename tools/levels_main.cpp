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
//   chainfall-levels solve N|FILE [--jobs J] [--step DEG] [--strengths S,S,..] [--moments T,T,..]
//                          [--no-obstacles] [--resources DIR]
//       plays a grid of shots (each in a process of its own, J at a time) and prints how hard
//       the level is (tools/solver.h); --write stores its most robust winning shot and the
//       figures in the solutions file, once the game itself has won with that shot
//   chainfall-levels generate NAME --idea IDEA [--seed S] [--tries K] [--min-share P] [--max-share P]
//                             [--min-window DEG] [--dia N] [--no-ticket] [--tune K]
//                             [--screen-floor F] [--out DIR] [grid options]
//       draws seeded layouts of the idea from the kit until one passes check and the solver's
//       bounds, and writes it as DIR/NAME.json through the authoring tool's save path
//       (tools/generate.h)
//       with a level number N as NAME it writes Level_N.json into the resources and stores its
//       most robust shot as the level's solution once the game has won with it
//   chainfall-levels order FROM TO [--packs]
//       renumbers levels FROM to TO by their stored win share, easiest first (files and solutions);
//       with --packs whole packs of ten by their median, each pack ordered within
//   chainfall-levels render N|FILE --out FILE.png [--shot SHOT]
//       draws the level from above with the flight of its stored solution (tools/pictures.h)
//   chainfall-levels table [--doc FILE] [--out FILE.png] [--solutions FILE] [--resources DIR]
//       writes the table of every level into the level guide (docs/levels.md) and the plot of
//       their win shares (docs/levels_win_share.png)
//   chainfall-levels play N|FILE SHOT [--flight] [--resources DIR]
//       plays one shot as solve plays it and prints what it saw as JSON
//   chainfall-levels verify [N...] [--jobs J] [--game FILE] [--solutions FILE] [--resources DIR]
//       replays the stored solutions with the game (tools/verify.h); exits with 1 naming every
//       level that is not won
//
// Files go to DIR, or to the Data folder of the resources. A write that fails exits with 1.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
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
#include "tools/generate.h"
#include "tools/layouts.h"
#include "tools/level_faults.h"
#include "tools/level_kit.h"
#include "tools/level_table.h"
#include "tools/pickup_check.h"
#include "tools/pictures.h"
#include "tools/play_pool.h"
#include "tools/solutions_store.h"
#include "tools/solver.h"
#include "tools/standing_check.h"
#include "tools/verify.h"

namespace cf {
namespace {

struct ToolOptions {
  std::string command;
  std::string argument;
  std::string out;
  std::string resources;  // empty: the shipped data files
  std::string from;
  SolveSettings solve;
  bool write = false;
  std::string shot;    // render: this shot instead of the stored one
  std::string doc;     // table: the guide to write into
  bool packs = false;  // order: whole packs of ten
  GenerateSettings generate;
  bool flight = false;
  std::string solutions;  // empty: Data/solutions.json of the resources
  std::string game = CHAINFALL_GAME_BINARY;
  std::vector<std::string> more;  // further plain arguments (verify's level numbers)
  std::string SolutionsFile() const {
    return solutions.empty() ? resources + "/Data/solutions.json" : solutions;
  }
};

int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "chainfall-levels: " << why << "\n";
  std::cerr
      << "Usage:\n"
         "  chainfall-levels resave N [--out DIR] [--resources DIR]\n"
         "  chainfall-levels save-scene FILE [--from LEVEL.json] [--out DIR] [--resources DIR]\n"
         "  chainfall-levels check N [--resources DIR]\n"
         "  chainfall-levels solve N|FILE [--jobs J] [--step DEG] [--strengths S,S,..] [--moments T,T,..]\n"
         "                         [--no-obstacles] [--write] [--solutions FILE] [--resources DIR]\n"
         "  chainfall-levels generate NAME|N --idea IDEA [--seed S] [--tries K] [--min-share P]\n"
         "                         [--max-share P] [--min-window DEG] [--dia N] [--no-ticket] [--tune K]\n"
         "                         [--screen-floor F] [--out DIR] [grid options]\n"
         "  chainfall-levels order FROM TO [--packs]\n"
         "  chainfall-levels render N|FILE --out FILE.png [--shot SHOT]\n"
         "  chainfall-levels table [--doc FILE] [--out FILE.png] [--solutions FILE] [--resources DIR]\n"
         "  chainfall-levels play N|FILE SHOT [--flight] [--resources DIR]\n"
         "  chainfall-levels verify [N...] [--jobs J] [--game FILE] [--solutions FILE] [--resources DIR]\n";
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
  CheckedLevel checked = CheckLevel(o.resources, n);
  const LevelBuilt& built = checked.built;
  for (auto& fault : checked.faults) std::cout << "  fault: " << fault << "\n";
  const int faults = static_cast<int>(checked.faults.size());
  std::printf("level %d: file %s, %d dominos, %d obstacles, %d dia, %d tickets, %d faults\n", n,
              built.file.empty() ? "(none)" : built.file.c_str(), built.dominos, built.obstacles, built.dia,
              built.tickets, faults);
  if (built.dominos == 0) std::printf("  a level without dominos can never be completed\n");
  return faults == 0 && built.dominos > 0 ? 0 : 1;
}

// A level by number (a shipped level) or by the path of its file.
std::optional<LevelUnderTest> LevelArgument(const ToolOptions& o, std::string* why) {
  int n = 0;
  if (ParseLevel(o.argument, n)) return ShippedLevel(n, o.resources, why);
  return LevelFromFile(o.argument, o.resources, why);
}

// Stores the figures' most robust shot as level n's solution once the game itself has won with it.
int StoreConfirmed(const ToolOptions& o, int n, const LevelFigures& figures) {
  std::string why;
  if (figures.shot.empty()) {
    std::cerr << "chainfall-levels: no shot wins level " << n << "; nothing stored\n";
    return 1;
  }
  VerifySettings check;
  check.game = o.game;
  check.resources = o.resources;
  check.levels = {n};
  const std::string scratch = ScratchRoot() / ("chainfall-write-" + std::to_string(::getpid()) + ".json");
  if (!StoreSolution(scratch, n, figures, &why)) {
    std::cerr << "chainfall-levels: " << why << "\n";
    return 1;
  }
  check.solutions = scratch;
  VerifyReport report = Verify(check);
  std::error_code ec;
  std::filesystem::remove(scratch, ec);
  if (!report.passed()) {
    for (auto& f : report.faults)
      std::cerr << "chainfall-levels: the game does not confirm the shot: " << f << "\n";
    return 1;
  }
  if (!StoreSolution(o.SolutionsFile(), n, figures, &why)) {
    std::cerr << "chainfall-levels: " << why << "\n";
    return 1;
  }
  std::printf("stored %s for level %d in %s (%s)\n", figures.shot.c_str(), n, o.SolutionsFile().c_str(),
              report.levels.front().line.c_str());
  return 0;
}

int RunSolve(const ToolOptions& o) {
  std::string why;
  auto level = LevelArgument(o, &why);
  if (!level) {
    std::cerr << "chainfall-levels: " << why << "\n";
    return 1;
  }
  LevelFigures figures = Solve(*level, o.solve, &why);
  if (!why.empty()) {
    std::cerr << "chainfall-levels: " << why << "\n";
    return 1;
  }
  std::cout << FiguresText(figures);
  figures.idea = o.generate.idea;
  if (figures.errors > 0) return 1;
  if (!o.write) return 0;
  if (level->level == 0) {
    std::cerr << "chainfall-levels: --write stores solutions of shipped levels only (solve N)\n";
    return 1;
  }
  return StoreConfirmed(o, level->level, figures);
}

// One shot played as the solver plays it; prints what it saw as JSON (the flight with --flight).
int RunPlay(const ToolOptions& o) {
  std::string why;
  auto level = LevelArgument(o, &why);
  if (!level) {
    std::cerr << "chainfall-levels: " << why << "\n";
    return 1;
  }
  if (o.more.empty()) return Usage("play wants a shot after the level");
  PlayRequest r;
  r.level = level->level;
  if (level->level == 0) r.levelFile = level->file;
  r.resources = o.resources;
  r.shot = o.more.front();
  r.recordFlight = o.flight;
  auto results = PlayAll({r}, 1);
  std::cout << ResultToJson(results.front()) << "\n";
  return results.front().error.empty() ? 0 : 1;
}

int RunGenerate(const ToolOptions& o) {
  GenerateSettings s = o.generate;
  s.name = o.argument;
  // A shipped level's number: its file, and its solution once the game confirms it.
  int n = 0;
  const bool shipped = ParseLevel(o.argument, n);
  if (shipped) s.name = "Level_" + std::to_string(n);
  if (s.name.empty() || s.name.find('/') != std::string::npos || s.name.find("..") != std::string::npos)
    return Usage("generate wants a plain file name");
  if (!IsKitIdea(s.idea)) {
    std::string ideas;
    for (auto& i : KitIdeas()) ideas += " " + i;
    return Usage("generate wants --idea, one of" + ideas);
  }
  s.resources = o.resources;
  s.out = o.out.empty() ? o.resources + "/Data" : o.out;
  s.full = o.solve;
  s.full.progress = false;
  GenerateReport report = Generate(s);
  if (!report.written) {
    std::fprintf(stderr, "chainfall-levels: generate: none of %d candidates passed\n", report.tried);
    return 1;
  }
  std::printf("wrote %s (candidate %d, seed %llu)\n%s", report.file.c_str(), report.tried,
              static_cast<unsigned long long>(report.candidateSeed), FiguresText(report.figures).c_str());
  report.figures.idea = s.idea;
  if (shipped && o.out.empty()) return StoreConfirmed(o, n, report.figures);
  return 0;
}

// A picture of the level from above with the flight of its stored solution (or of --shot).
int RunRender(const ToolOptions& o) {
  std::string why;
  auto level = LevelArgument(o, &why);
  if (!level) {
    std::cerr << "chainfall-levels: " << why << "\n";
    return 1;
  }
  if (o.out.empty()) return Usage("render wants --out FILE.png");
  std::string shot = o.shot;
  std::string figures;
  if (shot.empty() && level->level > 0) {
    auto stored = ReadSolutions(o.SolutionsFile(), &why);
    if (stored)
      if (auto s = SolutionFor(*stored, level->level)) {
        shot = s->shot;
        char text[160];
        std::snprintf(text, sizeof text, "   win share %.2f %%, window %g deg, %s",
                      100 * s->winShare.value_or(0), s->window.value_or(0),
                      s->perfect.value_or(false) ? "perfect shot" : "no perfect shot");
        figures = text;
      }
  }
  LevelPicture picture;
  picture.records = level->records;
  picture.title = level->level > 0 ? "Level " + std::to_string(level->level)
                                   : std::filesystem::path(level->file).filename().string();
  if (!shot.empty()) {
    PlayRequest r;
    r.level = level->level;
    if (level->level == 0) r.levelFile = level->file;
    r.resources = o.resources;
    r.shot = shot;
    r.recordFlight = true;
    PlayResult result = PlayAll({r}, 1).front();
    picture.flight = result.flight;
    picture.caption =
        "shot " + shot + ": " + (result.error.empty() ? result.outcome : result.error) + figures;
  } else {
    picture.caption = "no stored solution";
  }
  if (!DrawLevel(picture, o.out, &why)) {
    std::cerr << "chainfall-levels: " << why << "\n";
    return 1;
  }
  std::printf("drew %s: %s\n", o.out.c_str(), picture.caption.c_str());
  return 0;
}

// The guide's table of every level and the win share plot.
int RunTable(const ToolOptions& o) {
  TableSettings t;
  t.resources = o.resources;
  t.solutions = o.SolutionsFile();
  const std::filesystem::path docs = std::filesystem::path(o.resources).parent_path() / "docs";
  t.doc = o.doc.empty() ? (docs / "levels.md").string() : o.doc;
  t.plot = o.out.empty() ? (docs / "levels_win_share.png").string() : o.out;
  std::string why;
  if (!WriteLevelTable(t, &why)) {
    std::cerr << "chainfall-levels: table: " << why << "\n";
    return 1;
  }
  std::printf("wrote the level table into %s and the plot %s\n", t.doc.c_str(), t.plot.c_str());
  return 0;
}

// Renumbers levels FROM to TO by their stored win share, the easiest first: their files and their
// solutions move together.
int RunOrder(const ToolOptions& o) {
  int from = 0, to = 0;
  if (!ParseLevel(o.argument, from) || o.more.empty() || !ParseLevel(o.more.front(), to) || to < from)
    return Usage("order wants two level numbers, FROM and TO");
  std::string why;
  if (!OrderByWinShare(o.resources, o.SolutionsFile(), from, to, o.packs, &why)) {
    std::cerr << "chainfall-levels: order: " << why << "\n";
    return 1;
  }
  std::printf("levels %d to %d ordered by win share\n", from, to);
  return 0;
}

int RunVerify(const ToolOptions& o) {
  VerifySettings settings;
  settings.game = o.game;
  settings.resources = o.resources;
  settings.solutions = o.SolutionsFile();
  settings.jobs = o.solve.jobs;
  std::vector<std::string> numbers = o.more;
  if (!o.argument.empty()) numbers.insert(numbers.begin(), o.argument);
  for (const std::string& a : numbers) {
    int n = 0;
    if (!ParseLevel(a, n)) return Usage("verify wants level numbers from 1, not \"" + a + "\"");
    settings.levels.push_back(n);
  }
  VerifyReport report = Verify(settings);
  for (const VerifiedLevel& v : report.levels)
    std::printf("level %d: %s %s\n", v.level, v.passed ? "won" : "FAILED", v.line.c_str());
  for (const std::string& f : report.faults)
    std::fprintf(stderr, "chainfall-levels: verify: %s\n", f.c_str());
  std::printf("verify: %zu levels, %zu failed, %.2f s\n", report.levels.size(), report.faults.size(),
              report.seconds);
  return report.passed() ? 0 : 1;
}

bool ParseList(const std::string& text, std::vector<double>& out) {
  out.clear();
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    double v = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    if (item.empty() || ec != std::errc() || end != item.data() + item.size() || !(v >= 0)) return false;
    out.push_back(v);
    at = comma + 1;
  }
  return !out.empty();
}

}  // namespace
}  // namespace cf

int main(int argc, char** argv) {
  cf::ToolOptions o;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || (args.size() < 2 && args[0] != "verify" && args[0] != "table")) return cf::Usage("");
  o.command = args[0];
  size_t first = 1;
  if (args.size() > 1 && args[1].rfind("--", 0) != 0) {
    o.argument = args[1];
    first = 2;
  }
  for (size_t i = first; i < args.size(); ++i) {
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
    else if (args[i] == "--solutions")
      ok = value(o.solutions);
    else if (args[i] == "--game")
      ok = value(o.game);
    else if (args[i] == "--write")
      o.write = true;
    else if (args[i] == "--flight")
      o.flight = true;
    else if (args[i] == "--packs")
      o.packs = true;
    else if (args[i] == "--doc")
      ok = value(o.doc);
    else if (args[i] == "--shot")
      ok = value(o.shot);
    else if (args[i] == "--idea")
      ok = value(o.generate.idea);
    else if (args[i] == "--no-ticket")
      o.generate.ticket = false;
    else if (args[i] == "--seed" || args[i] == "--tries" || args[i] == "--min-share" ||
             args[i] == "--max-share" || args[i] == "--min-window" || args[i] == "--dia" ||
             args[i] == "--tune" || args[i] == "--screen-floor") {
      const std::string option = args[i];
      std::string text;
      std::vector<double> list;
      if (!value(text) || !cf::ParseList(text, list) || list.size() != 1)
        return cf::Usage(option + " wants one number");
      const double v = list.front();
      if (option == "--seed") o.generate.seed = static_cast<uint64_t>(v);
      if (option == "--tries") o.generate.tries = static_cast<int>(v);
      if (option == "--min-share") o.generate.minShare = v;
      if (option == "--max-share") o.generate.maxShare = v;
      if (option == "--min-window") o.generate.minWindow = v;
      if (option == "--dia") o.generate.dia = static_cast<int>(v);
      if (option == "--tune") o.generate.tune = static_cast<int>(v);
      if (option == "--screen-floor") o.generate.screenFloor = v;
      continue;
    } else if (args[i].rfind("--", 0) != 0)
      o.more.push_back(args[i]);
    else if (args[i] == "--no-obstacles")
      o.solve.obstacles = false;
    else if (args[i] == "--jobs" || args[i] == "--step" || args[i] == "--strengths" ||
             args[i] == "--moments") {
      const std::string option = args[i];
      std::string text;
      std::vector<double> list;
      ok = value(text) && cf::ParseList(text, list);
      if (!ok) return cf::Usage(option + " wants a number or a list of numbers, as in 0.2,0.5,1");
      if (option == "--jobs") o.solve.jobs = static_cast<int>(list.front());
      if (option == "--step") o.solve.angleStep = list.front();
      if (option == "--strengths") o.solve.strengths = list;
      if (option == "--moments") o.solve.moments = list;
      if (o.solve.angleStep <= 0 || 360 / o.solve.angleStep != std::floor(360 / o.solve.angleStep))
        return cf::Usage("--step wants an angle that divides 360");
      continue;
    } else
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
  if (o.command == "solve") return cf::RunSolve(o);
  if (o.command == "verify") return cf::RunVerify(o);
  if (o.command == "play") return cf::RunPlay(o);
  if (o.command == "generate") return cf::RunGenerate(o);
  if (o.command == "order") return cf::RunOrder(o);
  if (o.command == "render") return cf::RunRender(o);
  if (o.command == "table") return cf::RunTable(o);
  return cf::Usage("unknown command " + o.command);
}
