/*
 * Runs plays in forked processes and gathers their answers over pipes. PlayAll groups the requests
 * by field and takes the fields one after another: for each it forks a preparer, which builds the
 * field once and calls ForkEach to fork a copy per shot. Answers travel as JSON from shot to
 * preparer, then as indexed lines from preparer to PlayAll, which puts each in its request's slot.
 * The engine is built only in the preparer, so the calling process stays free of it for the next
 * field.
 */
#include "tools/play_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace cf {

namespace {

namespace fs = std::filesystem;

// A write to a pipe may take only part of the text, so this goes on from where the last one
// stopped.
bool WriteAll(int fd, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

// A child that takes longer than this is stuck (a play ends within a minute of game time, which
// runs in a few seconds at most): it is ended and its play counts as failed.
constexpr auto kChildTimeLimit = std::chrono::seconds(300);

struct Child {
  pid_t pid = -1;
  int fd = -1;
  size_t index = 0;
  std::string text;
  std::chrono::steady_clock::time_point started;
};

// Forks a child that runs `run` with the pipe's end to write to, and leaves at once (no clean-up of
// the game's objects: what it wrote is all the parent wants).
bool SpawnWriter(const std::function<void(int)>& run, Child& child) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  // Text left in the stdio buffers would be copied into the child and could come out twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    run(fds[1]);
    _exit(0);
  }
  ::close(fds[1]);
  child.pid = pid;
  child.fd = fds[0];
  child.started = std::chrono::steady_clock::now();
  return true;
}

bool Spawn(const std::function<std::string()>& run, Child& child) {
  return SpawnWriter([&run](int fd) { WriteAll(fd, run()); }, child);
}

// Reads what is there; false at the end of the child's answer.
bool ReadSome(Child& child) {
  char buffer[65536];
  ssize_t n = ::read(child.fd, buffer, sizeof buffer);
  if (n < 0 && errno == EINTR) return true;
  if (n <= 0) return false;
  child.text.append(buffer, static_cast<size_t>(n));
  return true;
}

// Ends a child whose answer has been read. After death by a signal the text may be cut short, so
// it is dropped for a PlayResult holding the error.
std::string Reap(Child& child) {
  ::close(child.fd);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    PlayResult r;
    r.error = std::string("the play's process died (") + strsignal(WTERMSIG(status)) + ")";
    return ResultToJson(r);
  }
  return child.text;
}

}  // namespace

// Needs `jobs` of at least 1, or nothing would ever start and the loop would not end. `done` is
// called in the order the children finish, not by index.
void ForkEach(size_t count, int jobs, const std::function<std::string(size_t)>& task,
              const std::function<void(size_t, const std::string&)>& done) {
  std::vector<Child> running;
  size_t next = 0;
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < jobs) {
      Child c;
      c.index = next;
      const size_t i = next;
      if (!Spawn([&task, i] { return task(i); }, c)) {
        // A failed fork is answered at once, so every index up to here still gets its result.
        PlayResult r;
        r.error = std::string("no process for the play: ") + std::strerror(errno);
        done(i, ResultToJson(r));
      } else {
        running.push_back(std::move(c));
      }
      ++next;
    }
    if (running.empty()) continue;
    std::vector<pollfd> polls;
    for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
    // The one-second timeout wakes the loop even when all children are silent, so the time limit
    // below is still checked.
    if (::poll(polls.data(), polls.size(), 1000) < 0 && errno != EINTR) break;
    const auto now = std::chrono::steady_clock::now();
    // From the back, because erasing running[k] shifts only the later entries: polls[k] and
    // running[k] still match for every smaller k.
    for (size_t k = polls.size(); k-- > 0;) {
      // The kill only closes the child's pipe; the end of file that follows leads to Reap, which
      // reports the signal.
      if (now - running[k].started > kChildTimeLimit) ::kill(running[k].pid, SIGKILL);
      if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (ReadSome(running[k])) continue;
      const std::string text = Reap(running[k]);
      done(running[k].index, text);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

// hardware_concurrency may give 0 when the number is unknown.
int DefaultJobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 2;
}

Progress::Progress(std::string label, size_t total)
    : label_(std::move(label)), total_(total), terminal_(::isatty(STDERR_FILENO) != 0) {}

// `done` is the count so far, not an increment.
void Progress::Step(size_t done) {
  if (total_ == 0) return;
  if (terminal_) {
    constexpr int kBar = 40;
    const int width = static_cast<int>(done * kBar / total_);
    // Redraws only when the bar grows, with 200 plays every fifth one (5 * 40 / 200 = 1), but
    // draws the last step regardless so that the count ends complete.
    if (width == shownWidth_ && done != total_) return;
    shownWidth_ = width;
    std::fprintf(stderr, "\r%s [%s%s] %zu/%zu", label_.c_str(), std::string(width, '#').c_str(),
                 std::string(kBar - width, ' ').c_str(), done, total_);
    std::fflush(stderr);
  } else {
    const int tenth = static_cast<int>(done * 10 / total_);
    if (tenth == shownTenth_) return;
    shownTenth_ = tenth;
    std::fprintf(stderr, "%s: %zu of %zu plays\n", label_.c_str(), done, total_);
  }
}

void Progress::Finish() {
  if (terminal_ && shownWidth_ >= 0) std::fprintf(stderr, "\n");
}

std::vector<PlayResult> PlayAll(const std::vector<PlayRequest>& requests, int jobs, Progress* progress) {
  std::vector<PlayResult> results(requests.size());
  std::error_code ec;
  // The process id keeps the folders of tools running at the same time apart.
  const fs::path root = ScratchRoot() / ("chainfall-plays-" + std::to_string(::getpid()));
  fs::create_directories(root, ec);
  // The requests by the field they play on, in the order they first come.
  std::vector<std::vector<size_t>> fields;
  for (size_t i = 0; i < requests.size(); ++i) {
    // Comparing with the group's first request is enough, since all its members match that one.
    // Shot and recordFlight may differ within a group.
    auto same = [&](const std::vector<size_t>& f) {
      const PlayRequest& a = requests[f.front()];
      return a.level == requests[i].level && a.levelFile == requests[i].levelFile &&
             a.resources == requests[i].resources;
    };
    auto it = std::find_if(fields.begin(), fields.end(), same);
    if (it == fields.end())
      fields.push_back({i});
    else
      it->push_back(i);
  }
  size_t finished = 0;
  for (size_t f = 0; f < fields.size(); ++f) {
    const std::vector<size_t>& mine = fields[f];
    // The preparer: one process that starts the game for the field, then forks a copy of itself
    // for every shot and passes each result on as a line "index TAB json".
    Child preparer;
    const bool spawned = SpawnWriter(
        [&](int out) {
          const fs::path data = root / std::to_string(f);
          std::error_code e;
          fs::create_directories(data, e);
          PreparedField field(requests[mine.front()], data.string());
          ForkEach(
              mine.size(), std::max(1, jobs),
              [&](size_t j) {
                // `j` counts within this field and mine[j] within all requests: with mine = {0,
                // 2}, j = 1 is request 2.
                const PlayRequest& r = requests[mine[j]];
                return ResultToJson(field.Play(r.shot, r.recordFlight));
              },
              [&](size_t j, const std::string& text) {
                // Only the preparer writes here, one answer at a time, so lines never mix. The
                // reader splits at newlines, so the JSON must hold none.
                WriteAll(out, std::to_string(mine[j]) + "\t" + text + "\n");
              });
          fs::remove_all(data, e);
        },
        preparer);
    if (!spawned) {
      for (size_t i : mine)
        results[i].error = std::string("no process for the plays: ") + std::strerror(errno);
      continue;
    }
    std::vector<bool> got(requests.size(), false);
    std::string pending;
    for (;;) {
      char buffer[65536];
      const ssize_t n = ::read(preparer.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      size_t line;
      // A read can end in the middle of a line; the rest waits in `pending` for the next one.
      while ((line = pending.find('\n')) != std::string::npos) {
        const std::string one = pending.substr(0, line);
        pending.erase(0, line + 1);
        const size_t tab = one.find('\t');
        // A line without a tab gets an index out of range and is skipped below.
        const size_t i = tab == std::string::npos ? requests.size() : std::stoul(one.substr(0, tab));
        if (i >= requests.size()) continue;
        results[i] = ResultFromJson(one.substr(tab + 1));
        got[i] = true;
        if (progress) progress->Step(++finished);
      }
    }
    // The preparer's lines were read above and not into its `text`, so this is empty unless a
    // signal ended it.
    const std::string death = Reap(preparer);
    for (size_t i : mine)
      if (!got[i]) {
        results[i] = ResultFromJson(death);
        if (results[i].error.empty()) results[i].error = "the field's process ended before this play";
        if (progress) progress->Step(++finished);
      }
  }
  if (progress) progress->Finish();
  fs::remove_all(root, ec);
  return results;
}

fs::path ScratchRoot() {
  std::error_code ec;
  const fs::path memory = "/dev/shm";
  if (fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0) return memory;
  return fs::temp_directory_path(ec);
}

// Waits for the child to end; if it dies or cannot be forked, the answer is a PlayResult's JSON
// with the error.
std::string RunInChild(const std::function<std::string()>& run) {
  std::string answer;
  ForkEach(
      1, 1, [&](size_t) { return run(); }, [&](size_t, const std::string& text) { answer = text; });
  return answer;
}

}  // namespace cf
