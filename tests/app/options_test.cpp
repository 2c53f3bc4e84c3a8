#include <gtest/gtest.h>

#include "app/options.h"

namespace cf {
namespace {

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
  for (auto args : std::vector<std::vector<std::string>>{
           {"--seconds"}, {"--seconds", "soon"}, {"--frames", "-3"}, {"--seed", "1x"}, {"--bogus"}}) {
    EXPECT_NE(ParseOptions(args).error, "") << args[0];
  }
  EXPECT_NE(HelpText().find("--data-dir"), std::string::npos);
}

}  // namespace
}  // namespace cf
