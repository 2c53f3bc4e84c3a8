#include "tools/play_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace cf {

namespace {

namespace fs = std::filesystem;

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

struct Child {
  pid_t pid = -1;
  int fd = -1;
  size_t index = 0;
  std::string text;
};

// Forks a child that runs `run`, writes its answer into the pipe and leaves at once (no clean-up of
// the game's objects: the answer is all the parent wants).
bool Spawn(const std::function<std::string()>& run, Child& child) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    const std::string answer = run();
    _exit(WriteAll(fds[1], answer) ? 0 : 3);
  }
  ::close(fds[1]);
  child.pid = pid;
  child.fd = fds[0];
  return true;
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
    if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    for (size_t k = polls.size(); k-- > 0;) {
      if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (ReadSome(running[k])) continue;
      const std::string text = Reap(running[k]);
      done(running[k].index, text);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

int DefaultJobs() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 2;
}

Progress::Progress(std::string label, size_t total)
    : label_(std::move(label)), total_(total), terminal_(::isatty(STDERR_FILENO) != 0) {}

void Progress::Step(size_t done) {
  if (total_ == 0) return;
  if (terminal_) {
    constexpr int kBar = 40;
    const int width = static_cast<int>(done * kBar / total_);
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
  const fs::path root = ScratchRoot() / ("chainfall-plays-" + std::to_string(::getpid()));
  fs::create_directories(root, ec);
  size_t finished = 0;
  ForkEach(
      requests.size(), std::max(1, jobs),
      [&](size_t i) {
        const fs::path dir = root / std::to_string(i);
        std::error_code e;
        fs::create_directories(dir, e);
        PlayResult r = PlayHere(requests[i], dir.string());
        fs::remove_all(dir, e);
        return ResultToJson(r);
      },
      [&](size_t i, const std::string& text) {
        results[i] = ResultFromJson(text);
        if (progress) progress->Step(++finished);
      });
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

std::string RunInChild(const std::function<std::string()>& run) {
  std::string answer;
  ForkEach(
      1, 1, [&](size_t) { return run(); }, [&](size_t, const std::string& text) { answer = text; });
  return answer;
}

}  // namespace cf
