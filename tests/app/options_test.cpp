/*
 * Pins how command-line words become an options record. Tests hand `ParseOptions` a list of words
 * and look at two results: the error text, empty on success, and the parsed fields. Accepting
 * tests assert the empty error first, so fields are read only after a good parse. Refusing tests
 * check just that some error came back, leaving its wording free. Several tests also look for an
 * option's name in `HelpText`.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace cf {
namespace {

// `--headless` and `--trace` stand alone, while the other options here take the next word as their
// value.
TEST(Options, ReadsEveryOption) {
  auto p = ParseOptions({"--headless", "--seconds", "2.5", "--frames", "90", "--data-dir", "/tmp/d",
                         "--resources", "/tmp/r", "--seed", "77", "--trace"});
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.headless);
  EXPECT_TRUE(p.options.trace);
  EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
  EXPECT_EQ(*p.options.frames, 90);
  EXPECT_EQ(p.options.dataDir, "/tmp/d");
  EXPECT_EQ(p.options.resources, "/tmp/r");
  EXPECT_EQ(p.options.seed, 77u);
}

TEST(Options, RefusesWhatItCannotRead) {
  for (auto args : std::vector<std::vector<std::string>>{{"--seconds"},
                                                         {"--seconds", "soon"},
                                                         {"--frames", "-3"},
                                                         {"--seed", "1x"},
                                                         {"--bogus"},
                                                         // nan passes every "< 0" test and ran the
                                                         // default length, ignoring --frames
                                                         {"--seconds", "nan", "--frames", "5"},
                                                         {"--seconds", "inf"},
                                                         {"--seconds", "0x10"},
                                                         {"--at", "-nan"},
                                                         {"--frames", "0x10"},
                                                         {"--drag", "1,2:3,4@nan"},
                                                         {"--safe-area", "0,0,nan,100"},
                                                         {"--level", "0"},
                                                         {"--level", "1000001"},
                                                         {"--level", "2147483648"}}) {
    ParsedOptions p = ParseOptions(args);
    // Some cases hold a single word, so `args[1]` is printed only when it exists.
    EXPECT_NE(p.error, "") << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line: " << p.error;
  }
  // The top of the range is itself accepted: 1000000 passes where 1000001 was refused above.
  // 2147483648, also refused, is one more than a 32-bit int can hold.
  EXPECT_EQ(ParseOptions({"--level", "1000000"}).options.level, 1000000);
  EXPECT_NE(HelpText().find("--data-dir"), std::string::npos);
}

TEST(Options, ReadsAShotWithAnOptionalLaunchMoment) {
  // The value starts with a minus sign, so it must be taken as the shot and not mistaken for
  // another option.
  auto p = ParseOptions({"--headless", "--shot", "-50,-140"});
  ASSERT_EQ(p.error, "");
  ASSERT_TRUE(p.options.shot);
  EXPECT_EQ(p.options.shot->drag, Vec2(-50, -140));
  EXPECT_EQ(p.options.shot->pressAt, 0);
  // A press moment of 0 is left out of the text, so a shot given without `@` comes back exactly as
  // typed.
  EXPECT_EQ(p.options.shot->ToText(), "-50,-140");
  p = ParseOptions({"--shot", "12.5,-130@1.25"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.shot->drag, Vec2(12.5f, -130));
  // 12.5 and 1.25 have exact binary forms, so plain equality works without a tolerance.
  EXPECT_EQ(p.options.shot->pressAt, 1.25);
  EXPECT_EQ(p.options.shot->ToText(), "12.5,-130@1.25");
  EXPECT_FALSE(ParseOptions({}).options.shot);
  for (auto bad : {"", "10", "10;20", "a,b", "1,2,3", "nan,1", "inf,1", "0x10,1", "1,2@", "1,2@-1", "1,2@nan",
                   "1,2@3@4", "+1,2"})
    EXPECT_NE(ParseOptions({"--shot", bad}).error, "") << bad;
  EXPECT_NE(HelpText().find("--shot"), std::string::npos);
}

TEST(Options, ReadsTheLaunchingNotification) {
  auto p = ParseOptions({"--from-notification", "12"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.fromNotification, 12);
  EXPECT_FALSE(ParseOptions({}).options.fromNotification);
  for (auto bad : {"", "0", "-4", "x"})
    EXPECT_NE(ParseOptions({"--from-notification", bad}).error, "") << bad;
  EXPECT_NE(HelpText().find("--from-notification"), std::string::npos);
}

}  // namespace
}  // namespace cf
