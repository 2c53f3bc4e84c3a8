// Plug-ins are looked for only in the game's own folders, and one that is missing, damaged or not
// ours is refused with the reason, never a crash.
#include "engine/core/plugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/svg_picture.h"
#include "tests/game/temp_dir.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

TEST(Plugins, EachBinaryLooksInTheFoldersMeantForIt) {
  TempDir dir;
  const PluginPlaces places{"../lib/chainfall", dir.path / "build", dir.path / "build" / "app"};
  for (const char* binary : {"usr/bin/chainfall", "build/tests/ui/ui_tests", "build-old/app/chainfall"}) {
    fs::create_directories((dir.path / binary).parent_path());
    std::ofstream(dir.path / binary) << "binary";
  }
  const fs::path installed = dir.path / "usr/lib/chainfall";
  EXPECT_EQ(PluginFolders(dir.path / "usr/bin/chainfall", places), std::vector<fs::path>{installed});
  // A binary of the build tree reads the plug-ins the build makes, wherever in the tree it lies.
  EXPECT_EQ(PluginFolders(dir.path / "build/tests/ui/ui_tests", places),
            (std::vector<fs::path>{dir.path / "build/tests/lib/chainfall", dir.path / "build/app"}));
  // A folder whose name only starts like the build tree's is not the build tree.
  EXPECT_EQ(PluginFolders(dir.path / "build-old/app/chainfall", places),
            std::vector<fs::path>{dir.path / "build-old/lib/chainfall"});
}

TEST(Plugins, OnlyAPluginOfOursWithItsEntryIsOpened) {
  TempDir dir;
  fs::create_directories(dir.path / "empty");
  fs::create_directories(dir.path / "damaged");
  std::ofstream(dir.path / "damaged" / kSvgPlugin) << "not a shared library";
  const fs::path built = CHAINFALL_BUILD_PLUGINS;

  Plugin missing = OpenPlugin(kSvgPlugin, kSvgPluginEntry, {dir.path / "empty", dir.path / "nowhere"});
  EXPECT_EQ(missing.entry, nullptr);
  EXPECT_EQ(missing.error, std::string(kSvgPlugin) + " is not in " + (dir.path / "empty").string() + ", " +
                               (dir.path / "nowhere").string());

  Plugin damaged = OpenPlugin(kSvgPlugin, kSvgPluginEntry, {dir.path / "damaged", built});
  EXPECT_EQ(damaged.entry, nullptr);  // the first folder that has the file decides
  EXPECT_NE(damaged.error.find((dir.path / "damaged" / kSvgPlugin).string() + " cannot be loaded: "),
            std::string::npos)
      << damaged.error;

  Plugin wrongEntry = OpenPlugin(kSvgPlugin, "chainfall_no_such_entry", {built});
  EXPECT_EQ(wrongEntry.entry, nullptr);
  EXPECT_NE(wrongEntry.error.find("has no chainfall_no_such_entry"), std::string::npos) << wrongEntry.error;

  Plugin real = OpenPlugin(kSvgPlugin, kSvgPluginEntry, {dir.path / "empty", built});
  ASSERT_NE(real.entry, nullptr) << real.error;
  SvgRasteriser* rasteriser = reinterpret_cast<SvgRasteriser* (*)()>(real.entry)();
  const fs::path svg = dir.path / "square.svg";
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
                     << R"(<rect width="4" height="4" fill="#ff0000"/></svg>)";
  std::string why;
  std::optional<ImageRgba> image = rasteriser->Rasterise(svg, 8, 8, &why);
  ASSERT_TRUE(image) << why;
  EXPECT_EQ(image->At(4, 4), (Pixel{255, 0, 0, 255}));
}

}  // namespace
}  // namespace cf
