#pragma once
// The level verifier: every stored solution replayed by the game itself, `chainfall --headless
// --level N --shot S` with a fresh data folder, many at once. A level passes when the game says
// "complete" and the shot's finger stays inside the default window; every shipped level file
// must have a stored solution.
#include <string>
#include <vector>

namespace cf {

struct VerifySettings {
  std::string game;         // the chainfall binary
  std::string resources;    // the game's resources folder
  std::string solutions;    // the solutions file
  std::vector<int> levels;  // empty: every stored solution and every shipped level
  int jobs = 0;             // 0: every core
};

struct VerifiedLevel {
  int level = 0;
  std::string shot;
  bool passed = false;
  std::string line;  // the game's summary line, or why the level failed
};

struct VerifyReport {
  std::vector<VerifiedLevel> levels;
  std::vector<std::string> faults;  // what failed, one line each, naming the level
  double seconds = 0;
  bool passed() const { return faults.empty(); }
};

VerifyReport Verify(const VerifySettings& settings);

// Runs a program with arguments and gives its exit status and standard output (its standard error
// goes nowhere); status -1 when it could not be started.
struct ProgramRun {
  int status = -1;
  std::string output;
};
ProgramRun RunProgram(const std::vector<std::string>& argv);

}  // namespace cf
