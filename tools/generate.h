#pragma once
// The level generator: seeded candidates from the kit (tools/level_kit.h), each written through
// the authoring tool's own save path, checked as `check` checks a level, and measured by the
// solver; candidates that fail the check or the bounds are thrown away and the next one is drawn.
//
// A candidate goes through three steps:
//   1. the layout, written and checked; a coarse solve (the screening grid) must find wins, near
//      enough to the bounds (its share at least screenFloor times minShare), and every obstacle
//      must change the outcome of some shot;
//   2. the pickups, laid along the flight of its most robust winning shot (after the flight's
//      first bounce for the "bounce" idea), written and checked again;
//   3. the full solve: the win share within the bounds, the widest window wide enough, a perfect
//      shot when pickups were asked for (for "bounce", every perfect shot takes a bounce). With
//      --tune K a candidate whose share lies near the bounds is solved again up to K times, each
//      time with its sliding and spinning obstacles at another pace (ChangePace); their paths,
//      and so everything they must keep clear of, stay as drawn.
// The same idea, seed and settings give the same file, byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/solver.h"

namespace cf {

// The screening grid: every 4 degrees, five strengths.
SolveSettings ScreeningGrid();

struct GenerateSettings {
  std::string idea;
  uint64_t seed = 1;
  int tries = 40;
  std::string name;       // the file written: name + ".json"
  std::string out;        // its folder
  std::string resources;  // the game's resources folder
  double minShare = 0.01, maxShare = 1.0;
  double minWindow = 3;
  int dia = 2;
  bool ticket = true;
  double screenFloor = 0.5;  // the screening share must reach this times minShare
  int tune = 0;  // a candidate near the bounds is tried again this often, its moving obstacles re-paced
  SolveSettings screen = ScreeningGrid();  // the coarse grid of step 1
  SolveSettings full;                      // the grid of step 3
  bool progress = true;                    // a line per candidate on standard error
};

struct GenerateReport {
  bool written = false;
  std::string file;
  uint64_t candidateSeed = 0;  // the draw that was kept
  LevelFigures figures;
  int tried = 0;
  std::vector<std::string> rejected;  // one line per candidate thrown away, saying why
};

GenerateReport Generate(const GenerateSettings& settings);

}  // namespace cf
