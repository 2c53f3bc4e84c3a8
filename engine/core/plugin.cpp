/*
 * Finds a shared library in the game's own folders, loads it and resolves one symbol in it.
 * EnginePlugin reads the running binary's path, PluginFolders turns that path into a search list,
 * and OpenPlugin walks the list in order. A failure comes back as text in Plugin::error with a
 * null entry, and EnginePlugin keeps either outcome for the rest of the process.
 */
#include "engine/core/plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace cf {

namespace fs = std::filesystem;

namespace {

fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : canonical;
}

// Whether `path` lies inside `folder` (both absolute and without symbolic links).
bool Inside(const fs::path& path, const fs::path& folder) {
  // Whole path components are compared, so /a/build-old is not inside /a/build. A folder with no
  // components would hold any path, which is why PluginFolders rules out an empty buildTree first.
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end();
}

}  // namespace

PluginPlaces BuiltInPluginPlaces() {
  return {CHAINFALL_PLUGINS_FROM_BINARY, CHAINFALL_BUILD_TREE, CHAINFALL_BUILD_PLUGINS};
}

std::vector<fs::path> PluginFolders(const fs::path& executable, const PluginPlaces& places) {
  const fs::path binary = Canonical(executable);
  std::vector<fs::path> folders{Canonical(binary.parent_path() / places.installedFromBinary)};
  if (!places.buildTree.empty() && Inside(binary, Canonical(places.buildTree)))
    folders.push_back(Canonical(places.buildPlugins));
  return folders;
}

Plugin OpenPlugin(const std::string& file, const char* entry, const std::vector<fs::path>& folders) {
  std::string looked;
  for (const fs::path& folder : folders) {
    const fs::path path = folder / file;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      looked += (looked.empty() ? "" : ", ") + folder.string();
      continue;
    }
    // Local: the plug-in's libraries do not stand in for anything the game itself has loaded.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The first folder that has the file decides: a failed load ends the search instead of trying
    // the next folder.
    if (!library) {
      const char* why = dlerror();
      return {nullptr, path.string() + " cannot be loaded: " + (why ? why : "unknown reason")};
    }
    void* symbol = dlsym(library, entry);
    if (!symbol) {
      dlclose(library);
      return {nullptr, path.string() + " has no " + entry};
    }
    // The handle is dropped without dlclose, so the library stays loaded and the symbol stays
    // valid.
    return {symbol, ""};
  }
  return {nullptr, file + " is not in " + (looked.empty() ? std::string("any folder") : looked)};
}

const Plugin& EnginePlugin(const std::string& file, const char* entry) {
  static std::mutex mutex;
  static std::map<std::string, Plugin> opened;
  std::lock_guard lock(mutex);
  // Failures are kept too and not retried. Map entries do not move, so a returned reference
  // survives later insertions.
  if (auto it = opened.find(file); it != opened.end()) return it->second;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  Plugin plugin = ec ? Plugin{nullptr, "the running binary cannot be found (" + ec.message() + ")"}
                     : OpenPlugin(file, entry, PluginFolders(self, BuiltInPluginPlaces()));
  return opened.emplace(file, std::move(plugin)).first->second;
}

}  // namespace cf
