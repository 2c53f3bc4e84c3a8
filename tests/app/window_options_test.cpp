// The window's options: screenshots, scripted drags, the safe area and the window size.
#include <gtest/gtest.h>

#include "app/options.h"

namespace cf {
namespace {

TEST(WindowOptions, ReadsScreenshotDragSafeAreaAndSize) {
  auto p = ParseOptions({"--screenshot", "/tmp/a.png", "--at", "2.5", "--drag", "270,300:270,100", "--drag",
                         "10,20:30,40@1.5", "--safe-area", "0,90,1080,2160", "--size", "1080x2340"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.screenshot, "/tmp/a.png");
  EXPECT_DOUBLE_EQ(*p.options.screenshotAt, 2.5);
  ASSERT_EQ(p.options.drags.size(), 2u);
  EXPECT_EQ(p.options.drags[0].from, Vec2(270, 300));
  EXPECT_DOUBLE_EQ(p.options.drags[0].at, 0.5);
  EXPECT_DOUBLE_EQ(p.options.drags[1].at, 1.5);
  EXPECT_EQ(*p.options.safeArea, (Rect{0, 90, 1080, 2160}));
  EXPECT_EQ(p.options.width, 1080);
  EXPECT_EQ(p.options.height, 2340);
  auto defaults = ParseOptions({});
  EXPECT_EQ(defaults.options.width, 540);
  EXPECT_EQ(defaults.options.height, 960);
  EXPECT_FALSE(defaults.options.safeArea);
  EXPECT_FALSE(defaults.options.screenshotAt);
}

TEST(WindowOptions, RefusesMalformedValues) {
  for (auto args : std::vector<std::vector<std::string>>{{"--at", "later"},
                                                         {"--at", "-1"},
                                                         {"--drag", "1,2"},
                                                         {"--drag", "1,2:3,4@x"},
                                                         {"--safe-area", "0,0,100"},
                                                         {"--safe-area", "0,0,0,100"},
                                                         {"--size", "540"},
                                                         {"--size", "0x960"},
                                                         {"--size", "540x99999"},
                                                         {"--screenshot"}}) {
    EXPECT_NE(ParseOptions(args).error, "") << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
  EXPECT_NE(HelpText().find("--screenshot"), std::string::npos);
  EXPECT_NE(HelpText().find("--safe-area"), std::string::npos);
}

}  // namespace
}  // namespace cf
