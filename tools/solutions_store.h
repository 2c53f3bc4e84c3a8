#pragma once
// The level tool's side of resources/Data/solutions.json: a JSON array with one entry per shipped
// level, {"level": N, "shot": "DX,DY[@T]", ...}, where "shot" is what `chainfall --shot` takes and
// the rest is what the solver measured:
//   "winShare"      share of the grid's shots (inside the window) that win, 0 to 1
//   "window"        the widest winning window in degrees
//   "bounces"       the fewest bounces a winning shot takes
//   "perfect"       whether some shot wins with every dia and the ticket; "perfectShot" is one
//   "obstacles"     how many of the level's obstacles change the outcome of some shot, of how many
//   "grid"          the grid measured: "180x9x1" (directions x strengths x moments)
// The game reads only "level" and "shot"; entries keep any other key they had.
#include <optional>
#include <string>
#include <vector>

#include "tools/solver.h"

namespace cf {

struct StoredSolution {
  int level = 0;
  std::string shot;
  std::optional<double> winShare, window;
  std::optional<int> bounces;
  std::optional<bool> perfect;
  std::string perfectShot;
  std::optional<int> obstaclesThatMatter, obstacles;
  std::string grid;
  std::string idea;  // the kit's idea of a generated level
};

// The entries, in the file's order; nothing (with the reason) when the file cannot be read or is
// not such an array. A missing file gives an empty list.
std::optional<std::vector<StoredSolution>> ReadSolutions(const std::string& path, std::string* why);
std::optional<StoredSolution> SolutionFor(const std::vector<StoredSolution>& all, int level);

// Sets level n's entry from the figures (its shot the most robust one), keeping the entries of the
// other levels and any key the tool does not write; entries stay sorted by level. The file is
// replaced as a whole (a temporary file, then a rename).
bool StoreSolution(const std::string& path, int level, const LevelFigures& figures, std::string* why);

// Renumbers levels from..to (each must have its file and its solution) so that their stored win
// shares fall from the first to the last; the level files in resources/Data move with them. With
// `packs`, whole packs of ten move by their median win share, and each pack is ordered within.
bool OrderByWinShare(const std::string& resources, const std::string& path, int from, int to, bool packs,
                     std::string* why);

}  // namespace cf
