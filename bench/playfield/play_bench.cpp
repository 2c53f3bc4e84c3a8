// A whole headless play of the largest shipped level: the scene built, the level loaded, one shot
// from the ball's screen point, frames at 1/60 s until the play has ended (the level paid, or game
// over). Reports the real-time factor (simulated seconds per wall second) of the whole play and of
// its frames alone, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "playfield/solutions.h"
#include "tests/playfield/play_world.h"

namespace cf {
namespace {

using namespace play_test;

struct Largest {
  std::filesystem::path file;
  int level = 0;
  size_t records = 0;
};

// The shipped level file with the most records.
Largest LargestShippedLevel() {
  Largest best;
  const std::filesystem::path data = std::filesystem::path(CHAINFALL_RESOURCES_DIR) / "Data";
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    const std::string name = entry.path().stem().string();
    if (name.rfind("Level_", 0) != 0) continue;
    std::ifstream in(entry.path());
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("items")) continue;
    const size_t n = json["items"].size();
    if (n > best.records) best = {entry.path(), std::stoi(name.substr(6)), n};
  }
  return best;
}

// The level's stored winning shot; a level without one gets a straight full-strength shot.
Shot ShotFor(int level) {
  Log log;
  const auto known = KnownShotFor(LoadSolutions(SolutionsFile(CHAINFALL_RESOURCES_DIR), log), level);
  return known ? *known : Shot{Vec2(0, -150)};
}

void BM_WholePlayOfTheLargestLevel(benchmark::State& state) {
  const Largest level = LargestShippedLevel();
  if (level.records == 0) {
    state.SkipWithError("no shipped level files");
    return;
  }
  const Shot shot = ShotFor(level.level);
  double simulated = 0, wall = 0, setup = 0;
  int completed = 0, plays = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    PlayWorld w;
    w.CopyLevel(1, level.file);
    w.Start();
    setup += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    w.Seconds(shot.pressAt);
    w.Shot(shot.drag.x, shot.drag.y);
    w.PlayOut(60);
    simulated += w.engine->time().time;
    completed += w.game().saveLevel == 2;
    ++plays;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["level"] = level.level;
  state.counters["records"] = static_cast<double>(level.records);
  state.counters["simulated_s"] = simulated / plays;
  state.counters["realtime_factor"] = simulated / wall;
  state.counters["setup_ms"] = setup / plays * 1000;
  // The frames alone, without building the scene and the level.
  state.counters["frames_realtime_factor"] = simulated / (wall - setup);
  state.counters["completed"] = static_cast<double>(completed) / plays;
  state.counters["peak_rss_MiB"] = usage.ru_maxrss / 1024.0;
}
BENCHMARK(BM_WholePlayOfTheLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cf
