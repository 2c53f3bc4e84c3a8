#include "tools/generate.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/json_helper.h"
#include "tools/level_faults.h"
#include "tools/level_kit.h"
#include "tools/play_pool.h"

namespace cf {

namespace {

namespace fs = std::filesystem;

// The candidate written through the tool's save path and checked, both in a process of their own
// (they build an engine). Empty when it is sound, else why not.
std::string WriteAndCheck(const GenerateSettings& s, const std::vector<MapData>& records, const fs::path& dir,
                          const std::string& name) {
  const std::string answer = RunInChild([&] {
    std::string why;
    if (!SaveThroughTool(s.resources, records, dir.string(), name, &why))
      return nlohmann::json{{"why", why}}.dump();
    CheckedLevel checked = CheckLevel(s.resources, 1, (dir / (name + ".json")).string());
    if (checked.built.dominos == 0) return nlohmann::json{{"why", "no domino"}}.dump();
    return nlohmann::json{{"why", checked.faults.empty() ? "" : "check: " + checked.faults.front()}}.dump();
  });
  const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
  if (!j.is_object() || !j.contains("why")) return "the check's process failed";
  return j["why"].get<std::string>();
}

bool AllObstaclesMatter(const LevelFigures& f) {
  return !f.obstacles.empty() && std::all_of(f.obstacles.begin(), f.obstacles.end(),
                                             [](const ObstacleFigure& o) { return o.matters; });
}

// The winning shot with a bounce whose neighbours in angle also win with a bounce (the first such
// in grid order; any winning bank shot when none has).
std::string RobustBankShot(const std::vector<GridShot>& grid) {
  auto bank = [&](size_t i) {
    const GridShot& g = grid[i];
    return g.counted && g.result.error.empty() && g.result.won() && g.result.bounces > 0;
  };
  std::string any;
  for (size_t i = 1; i + 1 < grid.size(); ++i) {
    if (!bank(i)) continue;
    if (any.empty()) any = grid[i].shot;
    if (bank(i - 1) && bank(i + 1) && grid[i - 1].strengthIndex == grid[i].strengthIndex &&
        grid[i + 1].strengthIndex == grid[i].strengthIndex)
      return grid[i].shot;
  }
  return any;
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", 100 * share);
  return text;
}

// Why the full grid's figures keep the candidate out of the set; empty when it passes.
std::string Judge(const GenerateSettings& s, const LevelFigures& f, const std::vector<GridShot>& fullGrid,
                  const LevelFigures& screen) {
  if (f.winShare < s.minShare || f.winShare > s.maxShare)
    return "win share " + Percent(f.winShare) + " outside " + Percent(s.minShare) + " to " +
           Percent(s.maxShare) + " (screening " + Percent(screen.winShare) + ")";
  if (f.window < s.minWindow)
    return "widest window " + std::to_string(static_cast<int>(f.window)) + " degrees";
  if (s.idea != "row" && !AllObstaclesMatter(f)) return "an obstacle changes no outcome on the full grid";
  if ((s.dia > 0 || s.ticket) && f.perfectShot.empty()) return "no perfect shot";
  if (s.idea == "bounce" && std::any_of(fullGrid.begin(), fullGrid.end(), [](const GridShot& g) {
        return g.counted && g.result.error.empty() && g.result.perfect() && g.result.bounces == 0;
      }))
    return "a shot without a bounce takes every pickup";
  return "";
}

// Worth tuning: a share a fifth under the lower bound to a quarter over the upper one.
bool NearTheBounds(const GenerateSettings& s, const LevelFigures& f) {
  return f.winShare >= s.minShare * 0.8 && f.winShare <= s.maxShare * 1.25;
}

bool MovesAnything(const std::vector<MapData>& records) {
  return std::any_of(records.begin(), records.end(), [](const MapData& r) {
    return KindOf(r.Type) == RecordKind::Obstacle &&
           ((r.moveType && r.speed > 0) || (r.moveType2 && glm::length(r.RotateAngle) > 0));
  });
}

}  // namespace

SolveSettings ScreeningGrid() {
  SolveSettings s;
  s.angleStep = 4;
  s.strengths = {0.4, 0.6, 0.8, 0.9, 1.0};
  s.progress = false;
  return s;
}

GenerateReport Generate(const GenerateSettings& s) {
  GenerateReport report;
  std::error_code ec;
  const fs::path scratch = ScratchRoot() / ("chainfall-generate-" + std::to_string(::getpid()));
  fs::create_directories(scratch, ec);
  const bool rowIdea = s.idea == "row";
  for (int k = 0; k < s.tries && !report.written; ++k) {
    ++report.tried;
    const uint64_t seed = s.seed * 1000003ull + static_cast<uint64_t>(k);
    KitRandom random(seed);
    auto reject = [&](const std::string& why) {
      report.rejected.push_back("candidate " + std::to_string(k + 1) + ": " + why);
      if (s.progress) std::fprintf(stderr, "%s: candidate %d: %s\n", s.name.c_str(), k + 1, why.c_str());
    };
    KitLayout layout = LayOut(s.idea, random);
    if (layout.records.empty()) {
      reject("no room on the field for the draw");
      continue;
    }
    const std::string candidate = "Candidate";
    const fs::path file = scratch / (candidate + ".json");
    if (std::string why = WriteAndCheck(s, layout.records, scratch, candidate); !why.empty()) {
      reject(why);
      continue;
    }
    std::string why;
    auto level = LevelFromFile(file.string(), s.resources, &why);
    if (!level) {
      reject(why);
      continue;
    }
    // 1. The layout alone, on the coarse grid.
    std::vector<GridShot> grid;
    LevelFigures screen = Solve(*level, s.screen, &why, &grid);
    if (!why.empty() || screen.wins == 0) {
      reject(why.empty() ? "no shot of the screening grid wins" : why);
      continue;
    }
    if (!rowIdea && !AllObstaclesMatter(screen)) {
      reject("an obstacle changes no outcome");
      continue;
    }
    // The screening grid plays only the stronger shots, which win more often: on levels with two
    // moving obstacles it read 1.2 to 2.2 times the full grid's share (a detour: about twice).
    if (screen.winShare > s.maxShare * 2.5 || screen.winShare < s.minShare * s.screenFloor) {
      reject("screening win share " + Percent(screen.winShare) + " far outside the bounds");
      continue;
    }
    // 2. The pickups, along the flight of the most robust winning shot.
    std::vector<MapData> records = level->records;
    if (s.dia > 0 || s.ticket) {
      PlayRequest flightOf;
      flightOf.levelFile = file.string();
      flightOf.resources = s.resources;
      const bool afterBounce = s.idea == "bounce";
      flightOf.shot = afterBounce ? RobustBankShot(grid) : screen.shot;
      if (flightOf.shot.empty()) {
        reject("no winning shot off a fence");
        continue;
      }
      flightOf.recordFlight = true;
      const PlayResult flight = PlayAll({flightOf}, 1).front();
      if (!PlacePickups(records, flight.flight, s.dia, s.ticket, afterBounce, random)) {
        reject("no room for the pickups along the winning flight");
        continue;
      }
      if (std::string whyNot = WriteAndCheck(s, records, scratch, candidate); !whyNot.empty()) {
        reject(whyNot);
        continue;
      }
      level = LevelFromFile(file.string(), s.resources, &why);
      if (!level) {
        reject(why);
        continue;
      }
    }
    // 3. The full grid; a share just outside the bounds may be tuned into them by the pace of
    //    the moving obstacles (their paths, and so what they keep clear of, stay as drawn).
    std::vector<GridShot> fullGrid;
    LevelFigures f = Solve(*level, s.full, &why, &fullGrid);
    if (!why.empty()) {
      reject(why);
      continue;
    }
    std::string verdict = Judge(s, f, fullGrid, screen);
    const std::vector<MapData> drawn = level->records;
    const bool tunable = NearTheBounds(s, f) && MovesAnything(drawn);
    for (int t = 0; tunable && t < s.tune && !verdict.empty(); ++t) {
      reject(verdict + "; pace tuned, try " + std::to_string(t + 1));
      std::vector<MapData> paced = drawn;
      ChangePace(paced, random);
      if (std::string whyNot = WriteAndCheck(s, paced, scratch, candidate); !whyNot.empty()) {
        verdict = whyNot;
        continue;
      }
      auto tuned = LevelFromFile(file.string(), s.resources, &why);
      if (!tuned) {
        verdict = why;
        continue;
      }
      std::vector<GridShot> tunedGrid;
      LevelFigures g = Solve(*tuned, s.full, &why, &tunedGrid);
      if (!why.empty()) {
        verdict = why;
        continue;
      }
      f = g;
      fullGrid = std::move(tunedGrid);
      verdict = Judge(s, f, fullGrid, screen);
    }
    if (!verdict.empty()) {
      reject(verdict);
      continue;
    }
    // Kept: the file the solver measured, as the save path wrote it.
    fs::create_directories(s.out, ec);
    const fs::path target = fs::path(s.out) / (s.name + ".json");
    fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      reject("cannot write " + target.string() + ": " + ec.message());
      break;
    }
    report.written = true;
    report.file = target.string();
    report.candidateSeed = seed;
    f.level = target.string();
    report.figures = f;
  }
  fs::remove_all(scratch, ec);
  return report;
}

}  // namespace cf
