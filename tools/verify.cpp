/*
 * Replays stored shots by starting the game once for each playable level, and judges each run by
 * its exit status and last output line. Verify settles the level list and fails at once those
 * levels whose solution is missing, unreadable or outside the window. The others go through
 * ForkEach: one callback runs the game through RunProgram and packs the result as JSON text, the
 * other unpacks and judges it. Faults are drawn from the sorted results at the end, so a level
 * passes only if its entry was marked as passed.
 */
#include "tools/verify.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "playfield/solutions.h"
#include "tools/play_pool.h"
#include "tools/solutions_store.h"
#include "tools/solver.h"

extern char** environ;

namespace cf {

namespace {

namespace fs = std::filesystem;

// The whole file name must match, so Level_12.json gives 12 and Level_12.json.bak is skipped. A
// folder that cannot be opened gives an empty list, because the error goes to ec instead of being
// thrown.
std::vector<int> ShippedLevels(const std::string& resources) {
  std::vector<int> out;
  static const std::regex name(R"(^Level_([0-9]+)\.json$)");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(resources) / "Data", ec)) {
    std::smatch m;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1].str()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv) {
  ProgramRun run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The game's log lines would bury the summaries; its summary line says what the tool needs.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // These pointers borrow the strings in argv, which must stay alive and unchanged until the
  // spawn; posix_spawn needs the closing null to find the end of the list.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // The first argument is used as a path, without a PATH search, so argv must not be empty.
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  // The parent has to close its own write end before reading: while that copy is open, the read
  // loop would never see end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (failed != 0) {
    ::close(fds[0]);
    return run;
  }
  char buffer[4096];
  // The pipe is drained before waiting for the child. In the other order, a child with more output
  // than the pipe holds would block on its write while the parent waited for it to exit.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal is reported as 128 plus its number, so signal 9 gives 137 and cannot be
  // taken for success.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

VerifyReport Verify(const VerifySettings& settings) {
  const auto started = std::chrono::steady_clock::now();
  VerifyReport report;
  std::string why;
  auto solutions = ReadSolutions(settings.solutions, &why);
  if (!solutions) {
    report.faults.push_back(why);
    return report;
  }
  std::vector<int> levels = settings.levels;
  if (levels.empty()) {
    levels = ShippedLevels(settings.resources);
    // Shipped levels 1 and 2 with solutions for 2 and 3 give 1, 2, 3.
    for (const StoredSolution& s : *solutions)
      if (std::find(levels.begin(), levels.end(), s.level) == levels.end()) levels.push_back(s.level);
    std::sort(levels.begin(), levels.end());
  }
  if (levels.empty()) {
    report.faults.push_back("no level to verify");
    return report;
  }

  // The ball's point on the window, for the test that the finger stays inside it.
  std::optional<AimScale> aim;
  // One probe, on the first level of the list, supplies the window test for all of them.
  if (auto first = ShippedLevel(levels.front(), settings.resources, &why)) aim = MeasureAim(*first, &why);
  // Without a measured aim the report already fails, but the shots are still played, just without
  // the window test.
  if (!aim) report.faults.push_back("cannot find the ball's point on the window: " + why);

  std::vector<VerifiedLevel> toPlay;
  for (int n : levels) {
    VerifiedLevel v;
    v.level = n;
    auto stored = SolutionFor(*solutions, n);
    if (!stored) {
      v.line = "no stored solution";
    } else if (auto shot = Shot::Parse(stored->shot, &why); !shot) {
      v.shot = stored->shot;
      v.line = why;
    } else if (aim && !aim->InsideWindow(shot->drag)) {
      v.shot = stored->shot;
      v.line = "the stored shot " + stored->shot + " leaves the 540 x 960 window";
    } else {
      v.shot = stored->shot;
      toPlay.push_back(v);
      continue;
    }
    report.levels.push_back(v);
  }

  // The process id keeps the scratch folders of verifiers running at the same time apart.
  const fs::path root = ScratchRoot() / ("chainfall-verify-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(root, ec);
  const int jobs = settings.jobs > 0 ? settings.jobs : DefaultJobs();
  ForkEach(
      toPlay.size(), jobs,
      [&](size_t i) {
        const fs::path data = root / std::to_string(toPlay[i].level);
        std::error_code e;
        fs::create_directories(data, e);
        ProgramRun run =
            RunProgram({settings.game, "--headless", "--level", std::to_string(toPlay[i].level), "--shot",
                        toPlay[i].shot, "--data-dir", data.string(), "--resources", settings.resources});
        fs::remove_all(data, e);
        nlohmann::json answer{{"status", run.status}, {"output", run.output}};
        return answer.dump();
      },
      [&](size_t i, const std::string& text) {
        VerifiedLevel v = toPlay[i];
        // With exceptions off, text that does not parse gives a value that is no object; the
        // status then becomes -1 and the level fails.
        nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
        std::string output = answer.is_object() ? answer.value("output", "") : "";
        const int status = answer.is_object() ? answer.value("status", -1) : -1;
        // The summary is the game's last line.
        while (!output.empty() && output.back() == '\n') output.pop_back();
        const size_t lastLine = output.rfind('\n');
        v.line = lastLine == std::string::npos ? output : output.substr(lastLine + 1);
        // The colon right after the number keeps level 1 from matching a line about level 12.
        const std::string expected = "level " + std::to_string(v.level) + ": complete,";
        v.passed = status == 0 && v.line.find(expected) != std::string::npos;
        if (status != 0) v.line = "the game exited with " + std::to_string(status) + ": " + v.line;
        report.levels.push_back(v);
      });
  fs::remove_all(root, ec);
  // Levels failed early were added before the played ones, so sorting is needed to put the report,
  // and the faults built from it, in level order.
  std::sort(report.levels.begin(), report.levels.end(),
            [](const VerifiedLevel& a, const VerifiedLevel& b) { return a.level < b.level; });
  for (const VerifiedLevel& v : report.levels)
    if (!v.passed) report.faults.push_back("level " + std::to_string(v.level) + ": " + v.line);
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

}  // namespace cf
