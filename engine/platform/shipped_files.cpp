/*
 * Finds the game's data folder from the binary's own path: first the installed place relative to
 * the binary, then the source tree for a binary inside the build tree. If neither fits, the lookup
 * returns an empty folder and a message.
 */
#include "engine/platform/shipped_files.h"

#include <algorithm>

namespace cf {

namespace fs = std::filesystem;

namespace {

// A data folder is one with the level files in it.
bool HoldsGameData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "Data", ec);
}

// Whether `path` lies inside `folder` (both absolute and without symbolic links).
bool Inside(const fs::path& path, const fs::path& folder) {
  // Whole path components are compared, not characters: /a/build2/game is not inside /a/build,
  // though the text begins the same.
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end();
}

fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  // Resolves links and ".." even when the end of the path does not exist; on failure the path is
  // only tidied as text.
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}

}  // namespace

ResourcePlaces BuiltInResourcePlaces() {
  return {CHAINFALL_DATA_FROM_BINARY, CHAINFALL_BUILD_TREE, CHAINFALL_SOURCE_RESOURCES};
}

const char* GameVersion() {
  return CHAINFALL_VERSION;
}

ResourceLookup FindShippedResources(const fs::path& executable, const ResourcePlaces& places) {
  const fs::path binary = Canonical(executable);
  // For /opt/bin/game and "../share/game" this gives /opt/share/game.
  const fs::path installed = Canonical(binary.parent_path() / places.installedFromBinary);
  if (HoldsGameData(installed)) return {installed, ""};
  if (!places.buildTree.empty() && Inside(binary, Canonical(places.buildTree)) &&
      HoldsGameData(places.sourceResources))
    return {places.sourceResources, ""};
  return {{},
          "the game's data files are not in " + installed.string() +
              " (where an installed chainfall keeps them) and this binary is not the one built in " +
              places.buildTree.string() + "; --resources DIR names the folder"};
}

ResourceLookup FindShippedResources() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    return {{},
            "the running binary cannot be found (" + ec.message() + "); --resources DIR names the folder"};
  return FindShippedResources(self, BuiltInResourcePlaces());
}

}  // namespace cf
