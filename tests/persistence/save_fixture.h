#pragma once
// A tiny world for the save tests: an engine with a set clock, the shipped build settings and a
// fresh temporary data folder, plus helpers to read the files back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "persistence/save_data_controller.h"

namespace cf::test {

namespace fs = std::filesystem;

// The game's offset between the balance and its stored form, as the game controller has it.
inline constexpr int kChangeNum = 318264;
inline constexpr int kCommonBallCount = 24;
// What the game can reach: its ball count, its offset and its highest level.
inline constexpr SaveRules kRules{kCommonBallCount, kChangeNum, 1'000'000};
// The key strings the shipped build settings hold.
inline const std::string kKey = "q7vwr2mz5bxt1ce";
inline const std::string kKey1 = "k4npy8ufj6sag0e";

// The game state as the game controller has it at construction, before anything is loaded.
inline SaveData GameDefaults() {
  SaveData d;
  d.level = 1;
  d.dia = 0 - kChangeNum;
  d.ticket = -1;
  d.music = true;
  d.sound = true;
  d.haptic = true;
  return d;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "cf_save_XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // Restore permissions a test took away, so everything can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      ::chmod(it->path().c_str(), 0755);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One start of the game: an engine on the shared data folder, with its clock set.
class World {
 public:
  World(const fs::path& dataFolder, DateTime now = {2021, 5, 3, 15, 4, 5}) {
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    auto clock = std::make_unique<FixedClock>(now);
    clock_ = clock.get();
    setup.clock = std::move(clock);
    engine_ = std::make_unique<Engine>(std::move(setup));
    engine_->AddModule<DataFolder>(dataFolder);
  }
  Engine& engine() { return *engine_; }
  Log& log() { return engine_->log(); }
  FixedClock& clock() { return *clock_; }
  SaveDataController& controller() { return SaveDataController::instance(); }
  int ErrorsAndWarnings() const {
    int n = 0;
    for (const LogLine& l : engine_->log().Lines()) n += l.level != LogLevel::Info;
    return n;
  }

 private:
  std::unique_ptr<Engine> engine_;
  FixedClock* clock_ = nullptr;
};

// The hex form of the 16 key bytes that the openssl command line takes for -K and -iv.
inline std::string KeyHex(const std::string& key) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < 16; ++i) {
    unsigned char b = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// Runs "openssl enc" on a file; the output file's content, or nothing if the tool failed.
inline std::optional<std::string> OpenSslEnc(bool decrypt, const std::string& key, const fs::path& in,
                                             const fs::path& out) {
  std::string command = std::string(CF_OPENSSL_CLI) + " enc " + (decrypt ? "-d " : "") + "-aes-128-cbc -K " +
                        KeyHex(key) + " -iv " + KeyHex(key) + " -a -A -in '" + in.string() + "' -out '" +
                        out.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return ReadFile(out);
}

// Runs fn in a child process that has given up root (file permissions then hold even when the
// tests run as root); fn's return value, or -1 when the child did not end normally.
inline int RunUnprivileged(const std::function<int()>& fn) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Files may not grow past bytes while this lives, the way a full disk stops a write part-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t previousHandler_;
};

}  // namespace cf::test
