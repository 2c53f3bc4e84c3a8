#pragma once
// Which level file a level is built from. Levels 1 to 100 each have a file of their own; from 101
// on a level uses its own file when the game ships one, else a file from 2 to 100 in a cycle of 99
// (101 uses file 4, 197 file 100, 198 file 2). Level 1 is never repeated; the level label and the
// saved level keep the true number.
#include <optional>
#include <string>

namespace cf {

class Resources;

// The highest level number the game plays: finishing it, or skipping past it, stays there. A save
// holding a level outside 1 .. kHighestLevel is damage, and --level refuses one.
inline constexpr int kHighestLevel = 1'000'000;

// level + count, kept within 1 .. kHighestLevel: the level number never wraps round to a negative
// one (which would build an empty level for ever).
int LevelAfter(int level, int count);

// The file number the cycle gives a level: the level itself up to 100, else (level mod 99) + 2.
int LevelFileNumber(int saveLevel);

struct LevelSource {
  std::string resource;  // "Data/Level_4"
  std::string file;      // "Level_4"
  std::string text;
};

// The text of the level file for name ("Level_" + saveLevel): "Data/" + name when it exists, else
// "Data/Level_" + LevelFileNumber(saveLevel). Nothing when neither exists (no log line: the caller
// says what it does instead).
std::optional<LevelSource> FindLevelText(const Resources& resources, const std::string& name, int saveLevel);

// A level file given by its path (the --level-file of the app); nothing when it cannot be read.
std::optional<LevelSource> ReadLevelFile(const std::string& path);

}  // namespace cf
