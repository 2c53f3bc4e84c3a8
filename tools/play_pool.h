#pragma once
// Many plays at once, each in a process of its own: the tool forks one child per play (the child
// starts from a process that has built no engine, so it is as fresh as a new run of the game),
// keeps as many running as there are cores, and reads each child's result through a pipe. A child
// that dies gives a result with an error instead of taking the tool down.
//
// The calling process must not have built an engine before (the children would inherit it).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/play_here.h"

namespace cf {

// How many plays run at once when not told: every core the machine has.
int DefaultJobs();

// Shows how far a long run has come: a bar redrawn in place on a terminal, plain lines (every
// tenth) otherwise. Writes to standard error.
class Progress {
 public:
  Progress(std::string label, size_t total);
  void Step(size_t done);
  void Finish();

 private:
  std::string label_;
  size_t total_;
  bool terminal_;
  int shownTenth_ = -1;
  int shownWidth_ = -1;
};

// Plays every request, `jobs` at a time, and gives the results in the order of the requests.
// Each child gets a new, empty data folder, removed when it is done.
std::vector<PlayResult> PlayAll(const std::vector<PlayRequest>& requests, int jobs,
                                Progress* progress = nullptr);

// Runs `run` in a forked child and gives what it returned (the same pipe protocol as PlayAll).
std::string RunInChild(const std::function<std::string()>& run);

// Runs task(i) for i below count, each in a forked child, `jobs` at a time, and hands each task's
// answer to done(i, answer) in the parent as it ends. A child that dies answers a PlayResult with
// the error as JSON.
void ForkEach(size_t count, int jobs, const std::function<std::string(size_t)>& task,
              const std::function<void(size_t, const std::string&)>& done);

// Where the plays' data folders go: a folder in memory when the machine has one (the game syncs
// every save it writes), else the temporary folder.
std::filesystem::path ScratchRoot();

}  // namespace cf
