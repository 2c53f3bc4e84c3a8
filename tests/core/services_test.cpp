/*
 * Covers the engine's small services one at a time: resource lookup, number reading, random
 * ranges, dates and layer names. Only the resource test needs an engine and files on disk; the
 * others call their service directly. Much of the checking is on refused or unknown input, which
 * must give an empty result and leave the caller's data alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/decimal.h"
#include "engine/core/engine.h"

namespace cf::test {
namespace {

TEST(Resources, TextByPathAndUnknownNamesLogOnce) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  auto root = std::filesystem::temp_directory_path() / ("cf_res_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Data");
  std::ofstream(root / "Data/Level_1.json") << "{\"a\":1}";
  EngineSetup setup;
  setup.resourcesRoot = root;
  Engine engine(std::move(setup));
  // The path is given without its extension, and the .json file is still found.
  EXPECT_EQ(engine.resources().LoadText("Data/Level_1").value_or(""), "{\"a\":1}");
  EXPECT_FALSE(engine.resources().LoadText("Data/Level_99").has_value());
  EXPECT_EQ(engine.log().Count("Data/Level_99"), 1);
  EXPECT_FALSE(engine.resources().LoadText("../etc/passwd").has_value());
  EXPECT_EQ(engine.resources().LoadTemplate("Obstacle/Nope"), nullptr);
  EXPECT_EQ(engine.log().Count("Obstacle/Nope"), 1);
  EXPECT_EQ(engine.Instantiate(nullptr), nullptr);
  std::filesystem::remove_all(root);
}

TEST(Decimal, OnlyPlainFiniteDecimalNumbersAreRead) {
  struct Case {
    const char* text;
    bool read;
    double value;
  } cases[] = {{"0", true, 0},      {"12", true, 12},    {"-0.5", true, -0.5}, {"2.25", true, 2.25},
               {"1e3", true, 1000}, {".5", true, 0.5},   {"", false, 0},       {"nan", false, 0},
               {"NaN", false, 0},   {"-nan", false, 0},  {"inf", false, 0},    {"-infinity", false, 0},
               {"0x10", false, 0},  {"0x1p3", false, 0}, {"+1", false, 0},     {" 1", false, 0},
               {"1 ", false, 0},    {"1e999", false, 0}, {"1,5", false, 0},    {"5s", false, 0}};
  for (const Case& c : cases) {
    // No case holds -7, so a refused text that still wrote to the number would be noticed.
    double d = -7;
    EXPECT_EQ(ReadDecimal(c.text, d), c.read) << c.text;
    EXPECT_EQ(d, c.read ? c.value : -7) << c.text << ": a refused text leaves the number alone";
  }
  float f = 0;
  // A float ends near 3.4e38, so this text is refused here although a double could hold it.
  EXPECT_FALSE(ReadDecimal("1e39", f)) << "beyond the float range";
  EXPECT_TRUE(ReadDecimal("3.5", f));
  EXPECT_EQ(f, 3.5f);
}

TEST(Random, SeededRangeIsRepeatableAndExclusive) {
  Random a(42), b(42);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(0, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow |= v == 0;
    float f = a.Range(1.0f, 2.0f);
    // The value is dropped, but the draw keeps b in step with a; without it the next whole numbers
    // would differ.
    b.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

// Hour 0 is written as 12 and hour 13 as 01. The stamp has no AM or PM, so half past midnight and
// half past noon look the same.
TEST(Clock, StampIsTwelveHourAndDatesParse) {
  struct Case {
    DateTime t;
    const char* stamp;
  } cases[] = {
      {{2026, 12, 23, 0, 30, 5}, "2026/12/23 12:30:05"},
      {{2026, 1, 2, 13, 4, 0}, "2026/01/02 01:04:00"},
      {{2026, 1, 2, 12, 0, 0}, "2026/01/02 12:00:00"},
  };
  for (auto& c : cases) EXPECT_EQ(FormatStamp(c.t), c.stamp);
  auto p = ParseDateTime("2026-12-23 11:15:00 PM");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->hour, 23);
  EXPECT_EQ(ParseDateTime("2026/12/23")->Date(), (DateTime{2026, 12, 23}));
  EXPECT_FALSE(ParseDateTime("yesterday").has_value());
  DateTime endOfYear{2026, 12, 31, 23, 0, 0};
  EXPECT_EQ(endOfYear.AddDays(1).Date(), (DateTime{2027, 1, 1}));
  // 2028 is a leap year, so 29 February lies between the two dates and the difference is 2.
  EXPECT_EQ((DateTime{2028, 3, 1}).DayNumber() - (DateTime{2028, 2, 28}).DayNumber(), 2);
}

TEST(Layers, TheEnginesOwnLayersThenTheNamesAGameDefines) {
  Layers layers;
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.NameToLayer("UI"), 5);
  EXPECT_EQ(layers.NameToLayer("Nope"), -1);
  EXPECT_EQ(layers.LayerToName(11), "");
  layers.Define(11, "Ball");
  EXPECT_EQ(layers.NameToLayer("Ball"), 11);
  // An unknown name adds no bit: the mask is 2048 + 32 = 2080.
  EXPECT_EQ(layers.Mask({"Ball", "UI", "Nope"}), (1u << 11) | (1u << 5));
}

}  // namespace
}  // namespace cf::test
