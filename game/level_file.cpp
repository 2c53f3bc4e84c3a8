/*
 * Picks the level number and the file that goes with it, then reads that file's text from the
 * game's resources or from a path on disk.
 */
#include "game/level_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/resources.h"

namespace cf {

int LevelAfter(int level, int count) {
  // Added in 64 bits, because INT_MAX + 1 would overflow an int before the clamp could act.
  const long long next = static_cast<long long>(level) + count;
  return static_cast<int>(std::clamp<long long>(next, 1, kHighestLevel));
}

int LevelFileNumber(int saveLevel) {
  // The remainder runs from 0 to 98, so the result stays within 2 to 100: 250 % 99 is 52, giving
  // file 54.
  return saveLevel > 100 ? saveLevel % 99 + 2 : saveLevel;
}

std::optional<LevelSource> FindLevelText(const Resources& resources, const std::string& name, int saveLevel) {
  const std::string own = "Data/" + name;
  if (auto text = resources.LoadText(own, /*logMissing=*/false))
    return LevelSource{own, name, std::move(*text)};
  const std::string file = "Level_" + std::to_string(LevelFileNumber(saveLevel));
  const std::string cycled = "Data/" + file;
  if (cycled != own)
    if (auto text = resources.LoadText(cycled, /*logMissing=*/false))
      return LevelSource{cycled, file, std::move(*text)};
  return std::nullopt;
}

std::optional<LevelSource> ReadLevelFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return LevelSource{path, std::filesystem::path(path).stem().string(), text.str()};
}

}  // namespace cf
