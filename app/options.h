#pragma once
// The command line of the chainfall binary.
#include <optional>
#include <string>
#include <vector>

namespace cf {

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool demo = false;
  bool trace = false;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string dataDir;    // empty: the platform's per-user folder for the game
  std::string resources;  // empty: the built-in resources folder
  unsigned long long seed = 1;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace cf
