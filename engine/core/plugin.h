#pragma once
// Plug-ins: the parts of the engine that stand on a large library (librsvg for the vector pictures,
// SDL_mixer for the sound device) are small shared libraries of our own, opened the first time they
// are needed, so that a headless or silent run never loads those libraries and the dozens they pull
// in. A plug-in is only ever opened by its full path from the game's own folders: where the install
// puts it (<prefix>/lib/chainfall for <prefix>/bin/chainfall), and, for a binary of the build tree,
// the folder the build makes them in (beside the chainfall binary). It stays loaded until the
// process ends.
#include <filesystem>
#include <string>
#include <vector>

namespace cf {

struct PluginPlaces {
  // From the binary's folder to the installed plug-in folder ("../lib/chainfall").
  std::filesystem::path installedFromBinary;
  // The build tree, and the folder in it that its binaries read the plug-ins from.
  std::filesystem::path buildTree;
  std::filesystem::path buildPlugins;
};

// The places this build was configured with.
PluginPlaces BuiltInPluginPlaces();

// The folders the binary at `executable` looks for plug-ins in, first to last.
std::vector<std::filesystem::path> PluginFolders(const std::filesystem::path& executable,
                                                 const PluginPlaces& places);

struct Plugin {
  void* entry = nullptr;  // the plug-in's entry symbol; nullptr when it could not be opened
  std::string error;      // why not: the folders looked in, or the dynamic loader's own words
};

// Opens `file` from the first of `folders` that holds it and looks up its `entry`.
Plugin OpenPlugin(const std::string& file, const char* entry,
                  const std::vector<std::filesystem::path>& folders);

// The same for the running binary, opened once: every later call gives the first call's answer.
const Plugin& EnginePlugin(const std::string& file, const char* entry);

}  // namespace cf
