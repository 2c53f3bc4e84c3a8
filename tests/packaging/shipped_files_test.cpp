// Where a binary finds the game's data files: beside itself once installed, the source tree's
// resources/ when it is the build tree's own, and nowhere (with a clear reason) anywhere else.
#include "engine/platform/shipped_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/game/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

struct Tree {
  TempDir dir;
  ResourcePlaces places{"../share/chainfall", dir.path / "build", dir.path / "source" / "resources"};

  Tree() {
    for (const char* data : {"usr/share/chainfall/Data", "source/resources/Data", "opt/share/chainfall"})
      fs::create_directories(dir.path / data);
    for (const char* binary : {"usr/bin/chainfall", "build/app/chainfall", "build-old/app/chainfall",
                               "opt/bin/chainfall", "home/chainfall"}) {
      fs::create_directories((dir.path / binary).parent_path());
      std::ofstream(dir.path / binary) << "binary";
    }
    fs::create_directories(dir.path / "links");
    fs::create_symlink(dir.path / "usr/bin/chainfall", dir.path / "links/chainfall");
  }
};

TEST(ShippedFiles, EachBinaryFindsTheDataFilesMeantForIt) {
  Tree tree;
  const fs::path installed = tree.dir.path / "usr/share/chainfall";
  const fs::path source = tree.places.sourceResources;
  struct Case {
    const char* binary;
    fs::path found;  // empty: none
  } cases[] = {
      {"usr/bin/chainfall", installed},
      {"links/chainfall", installed},  // a link to the installed binary finds what lies beside the binary
      {"build/app/chainfall", source},
      {"build-old/app/chainfall", {}},  // a folder whose name only starts like the build tree's
      {"opt/bin/chainfall", {}},        // an installed folder without the level files
      {"home/chainfall", {}},
  };
  for (const Case& c : cases) {
    ResourceLookup found = FindShippedResources(tree.dir.path / c.binary, tree.places);
    EXPECT_EQ(found.folder, c.found) << c.binary;
    if (c.found.empty()) {
      EXPECT_NE(found.error.find("--resources"), std::string::npos) << c.binary << ": " << found.error;
      EXPECT_NE(found.error.find("share/chainfall"), std::string::npos) << c.binary << ": " << found.error;
    } else {
      EXPECT_EQ(found.error, "") << c.binary;
    }
  }
}

TEST(ShippedFiles, AnInstalledFolderBesideABuildTreeBinaryComesFirst) {
  Tree tree;
  fs::create_directories(tree.dir.path / "build/share/chainfall/Data");
  EXPECT_EQ(FindShippedResources(tree.dir.path / "build/bin/chainfall", tree.places).folder,
            tree.dir.path / "build/share/chainfall");
}

TEST(ShippedFiles, ThisBuildsBinariesReadTheSourceTree) {
  // The test binary lies in the build tree, so it finds the source tree's resources/ as the game does.
  ResourceLookup found = FindShippedResources();
  ASSERT_EQ(found.error, "");
  EXPECT_TRUE(fs::exists(found.folder / "Data" / "Level_1.json")) << found.folder;
}

}  // namespace
}  // namespace cf
