// The level tool's figures: the solver's full grid on one level (180 directions x 9 strengths x 1
// moment = 1620 plays, every core), the same on a level with a moving obstacle (x 3 moments), and
// verify over every shipped level's stored solution. Each play is a process of its own, so these
// measure the machine's cores as much as the code: the counters give plays per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/json_helper.h"
#include "tools/play_pool.h"
#include "tools/solver.h"
#include "tools/verify.h"

namespace {

using namespace cf;

MapData Record(int type, const std::string& name, Vec3 pos) {
  MapData r;
  r.Type = type;
  r.name = name;
  r.Pos = pos;
  r.Rot = IdentityRotation();
  return r;
}

// Twelve dominos up the field and a bar beside them; with `moving` the bar slides to and fro.
std::string WriteLevel(bool moving) {
  std::vector<MapData> records;
  for (int i = 0; i < 12; ++i) records.push_back(Record(0, "DominoCommon000", {0, 1.1f, -2 + 0.7f * i}));
  MapData bar = Record(100, "Bar_Short", {-2.5f, 0.8f, -4});
  if (moving) {
    bar.moveType = true;
    bar.target = Vec3(1.5f, 0, 0);
    bar.speed = 1;
  }
  records.push_back(bar);
  const auto path =
      std::filesystem::temp_directory_path() /
      ("chainfall-bench-level-" + std::to_string(::getpid()) + (moving ? "-moving" : "") + ".json");
  std::ofstream(path) << JsonHelper::ToJson(records);
  return path.string();
}

void Solve(benchmark::State& state, bool moving) {
  std::string why;
  auto level = LevelFromFile(WriteLevel(moving), CHAINFALL_RESOURCES_DIR, &why);
  SolveSettings settings;
  settings.progress = false;
  settings.obstacles = false;
  int plays = 0;
  for (auto _ : state) {
    LevelFigures f = Solve(*level, settings, &why);
    plays = f.counted;
    benchmark::DoNotOptimize(f.winShare);
  }
  state.counters["plays"] = plays;
  state.counters["plays_per_s"] = benchmark::Counter(plays, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["jobs"] = DefaultJobs();
}

void BM_SolveStillLevel(benchmark::State& state) {
  Solve(state, false);
}
BENCHMARK(BM_SolveStillLevel)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_SolveMovingLevel(benchmark::State& state) {
  Solve(state, true);
}
BENCHMARK(BM_SolveMovingLevel)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_VerifyShippedLevels(benchmark::State& state) {
  VerifySettings settings;
  settings.game = CHAINFALL_GAME_BINARY;
  settings.resources = CHAINFALL_RESOURCES_DIR;
  settings.solutions = std::string(CHAINFALL_RESOURCES_DIR) + "/Data/solutions.json";
  size_t levels = 0;
  for (auto _ : state) {
    VerifyReport report = Verify(settings);
    levels = report.levels.size();
    if (!report.passed()) state.SkipWithError(report.faults.front().c_str());
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_VerifyShippedLevels)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
