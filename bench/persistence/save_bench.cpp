// One save (with its sync), one load and one gain-log append of a full record, on real files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "persistence/save_data_controller.h"

namespace {

namespace fs = std::filesystem;
using namespace cf;

// A player well into the game: most balls and designs owned, twenty claims.
SaveData FullRecord() {
  SaveData d = SaveDataController::FirstRunRecord(SaveData{}, 24);
  d.level = 1234;
  // Gives -219499, a negative dia. The same 318264 goes into the SaveRules of BM_LoadUserData.
  d.dia = 98765 - 318264;
  d.ticket = 2;
  for (int i = 1; i < 12; ++i) d.domino.push_back(i);
  for (int i = 1; i < 20; ++i) d.commonBall.push_back(i);
  // Shares no number with the 1 to 19 added to commonBall above.
  d.notHaveCommonBall = {20, 21, 22, 23};
  d.uniqueBall = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  d.dailyBonusCounter = 20;
  // Zero-padded days, 2021/05/01 to 2021/05/20: twenty dates, matching dailyBonusCounter.
  for (int i = 1; i <= 20; ++i)
    d.gainDates.push_back("2021/05/" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " 09:00:00");
  d.rewardCounter = 321;
  d.ticketEventCounter = 45;
  d.music = d.sound = d.haptic = true;
  d.currentBallIndex = 30;
  d.currentDominoIndex = 7;
  return d;
}

// An engine whose data folder is a fresh temporary directory, so runs do not see each other's
// files. CF_BENCH_DIR picks the disk to measure, which matters because the saves are synced.
struct Bench {
  fs::path folder;
  std::unique_ptr<Engine> engine;

  Bench() {
    const char* where = std::getenv("CF_BENCH_DIR");
    std::string pattern =
        (fs::path(where ? where : fs::temp_directory_path().string()) / "cf_bench_XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, hence the mutable string.
    folder = ::mkdtemp(pattern.data());
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    // A fixed clock gives every run the same date and time.
    setup.clock = std::make_unique<FixedClock>(DateTime{2021, 5, 3, 15, 4, 5});
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<DataFolder>(folder);
  }
  ~Bench() {
    // The engine goes first, so that nothing in it still uses the folder when it is deleted.
    engine.reset();
    fs::remove_all(folder);
  }
};

// range(0): how many saves this run has made before (the file holds one record per save).
void BM_SaveUserData(benchmark::State& state) {
  Bench b;
  SaveDataController& c = SaveDataController::instance();
  const SaveData record = FullRecord();
  // Arg(1) starts from no earlier records and Arg(100) from 99, so the timed save is the 100th.
  const size_t before = static_cast<size_t>(state.range(0)) - 1;
  for (auto _ : state) {
    // Put back before each save so the list does not grow from one iteration to the next. It is
    // inside the timed loop, so copying up to 99 records is part of the figure.
    c.saveDatas.assign(before, record);
    if (!c.SaveUserData(record)) state.SkipWithError("save failed");
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(b.folder / SaveDataController::kSaveFile));
}
BENCHMARK(BM_SaveUserData)
    ->Arg(1)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LoadUserData(benchmark::State& state) {
  Bench b;
  SaveDataController& c = SaveDataController::instance();
  // Writes the one record that the loop then loads again and again.
  if (!c.SaveUserData(FullRecord())) state.SkipWithError("save failed");
  for (auto _ : state) {
    LoadResult r = c.LoadUserData(SaveData{}, SaveRules{24, 318264, 1000000});
    if (r.status != LoadStatus::Loaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_LoadUserData)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One gain-log record (appended and synced) and its three decoy chunks.
void BM_SaveUserLog(benchmark::State& state) {
  Bench b;
  SaveDataController& c = SaveDataController::instance();
  for (auto _ : state)
    if (!c.SaveUserLog("ball", 17, 1, "ballshopPurchase", 300, 98765 - 318264))
      state.SkipWithError("log failed");
}
BENCHMARK(BM_SaveUserLog)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
