#pragma once
// Where the game's shipped data files (levels, pictures, sounds, fonts, build settings) are found
// when the command line names no folder. An installed binary finds them beside itself, the way the
// install lays them out (<prefix>/bin/chainfall reads <prefix>/share/chainfall); a binary of the
// build tree reads the source tree's resources/ folder. A binary copied anywhere else finds nothing
// rather than quietly reading a source tree that happens to be on the machine.
#include <filesystem>
#include <string>

namespace cf {

struct ResourcePlaces {
  // From the binary's folder to the installed data folder ("../share/chainfall").
  std::filesystem::path installedFromBinary;
  // The build tree, and the source tree's resources/ that its binaries read.
  std::filesystem::path buildTree;
  std::filesystem::path sourceResources;
};

struct ResourceLookup {
  std::filesystem::path folder;  // empty when none was found
  std::string error;             // why not, with the places looked at
};

// The places this build was configured with.
ResourcePlaces BuiltInResourcePlaces();

// The data folder for the binary at `executable`: the installed folder beside it when that holds the
// game's data, else the source tree's resources/ when the binary lies inside the build tree.
ResourceLookup FindShippedResources(const std::filesystem::path& executable, const ResourcePlaces& places);

// The same for the running binary.
ResourceLookup FindShippedResources();

// The game's version, as the build was configured ("0.1").
const char* GameVersion();

}  // namespace cf
