#pragma once
// The level guide's table of every shipped level and the plot of their win shares, both written
// from the level files and the solutions file (never by hand): `chainfall-levels table`.
#include <string>

namespace cf {

struct TableSettings {
  std::string resources;  // the level files and solutions.json
  std::string solutions;
  std::string doc;   // the guide whose table is replaced (docs/levels.md)
  std::string plot;  // the PNG of the win share by level
};

// Rewrites the part of the guide between its table markers (appending the section when the guide
// has none) and draws the plot. False, with why, when a file cannot be read or written.
bool WriteLevelTable(const TableSettings& settings, std::string* why);

// The table's text alone (the packs' medians, then one row per level).
std::string LevelTableText(const TableSettings& settings, std::string* why);

}  // namespace cf
