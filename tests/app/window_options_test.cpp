// The window's options: screenshots, scripted drags, the safe area and the window size.
#include <gtest/gtest.h>

#include "app/options.h"
#include "engine/render/window.h"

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
  EXPECT_TRUE(p.options.sizeGiven);
  auto defaults = ParseOptions({});
  EXPECT_FALSE(defaults.options.sizeGiven);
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

// The window opens at 540 x 960 where that fits, otherwise at the largest exact 9:16 that does.
TEST(WindowOptions, TheWindowFitsTheDisplayInItsShape) {
  struct Case {
    int usableWidth, usableHeight, frameWidth, frameHeight;
    WindowSize expected;
  } cases[] = {
      {1920, 1040, 0, 0, {540, 960}},   // a 1080p desktop less its panel
      {1920, 1040, 0, 40, {540, 960}},  // 960 + its title bar still fits
      {1366, 728, 0, 0, {405, 720}},    // a small laptop: 45 steps of 9 x 16
      {1366, 728, 4, 30, {387, 688}},   // and less the window's frame
      {800, 600, 0, 0, {333, 592}},
      {400, 1000, 0, 0, {396, 704}},  // a narrow portrait screen: the width decides
      {10, 10, 0, 0, {9, 16}},        // never less than one step
  };
  for (const Case& c : cases) {
    const WindowSize got =
        FitWindowToDisplay(540, 960, c.usableWidth, c.usableHeight, c.frameWidth, c.frameHeight);
    EXPECT_EQ(got, c.expected) << c.usableWidth << "x" << c.usableHeight << " frame " << c.frameWidth << "x"
                               << c.frameHeight << ": " << got.width << "x" << got.height;
    EXPECT_EQ(got.width * 16, got.height * 9);
  }
}

// A portrait game in a landscape window keeps its shape: the centred 9:16 band, full height.
TEST(WindowOptions, ALandscapeWindowShowsThePortraitGameBetweenBands) {
  struct Case {
    float shape;
    int width, height;
    Rect game;
  } cases[] = {
      {9.0f / 16, 800, 700, {203, 0, 394, 700}},
      {9.0f / 16, 1920, 1080, {656, 0, 608, 1080}},  // full screen on a 1080p monitor
      {9.0f / 16, 540, 960, {0, 0, 540, 960}},       // portrait: the whole window
      {9.0f / 16, 1024, 1024, {0, 0, 1024, 1024}},   // square: the whole window
      {0, 800, 700, {0, 0, 800, 700}},               // no shape kept
  };
  for (const Case& c : cases) {
    Screen::SetPortraitShape(c.shape);
    Screen::FitToDrawable(c.width, c.height);
    EXPECT_EQ(Screen::placement(), c.game) << c.width << "x" << c.height;
    EXPECT_EQ(Screen::width(), int(c.game.width));
    EXPECT_EQ(Screen::height(), c.height);
  }
  Screen::SetPortraitShape(0);
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace cf
