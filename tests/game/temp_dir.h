#pragma once
// A fresh folder under the system's temporary folder, removed at the end of the test.
#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

namespace cf {

struct TempDir {
  TempDir() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("chainfall-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace cf
