// Level building speed: parsing and building a 100-record level, and the game's start sequence up to
// its first frame, headless.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "game/game_manager.h"
#include "game/json_helper.h"
#include "game/map_data.h"

namespace {

using namespace cf;

std::filesystem::path MakeResources() {
  static std::atomic<int> n{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("chainfall-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  std::filesystem::create_directories(dir / "Data");
  return dir;
}

// 70 dominos in rows, 15 obstacles, 10 dia and 5 tickets.
std::string HundredRecordLevel() {
  static const char* obstacles[] = {"Bar_Short", "Block_Small", "Cylinder_Small", "Block_Large",
                                    "Cylinder_Large"};
  std::vector<MapData> records;
  for (int i = 0; i < 70; ++i) {
    MapData d;
    d.Type = 0;
    d.name = "DominoCommon0" + std::string(i % 12 < 10 ? "0" : "") + std::to_string(i % 12);
    d.Pos = Vec3(-3.5f + (i % 10) * 0.8f, 1.1f, -4.0f + (i / 10) * 1.6f);
    d.Rot = IdentityRotation();
    d.CenterColorChangeEnable = true;
    d.Color = {1, 0.5f, 0.2f, 1};
    d.ChangeColor = {0.2f, 0.9f, 1, 1};
    d.Time = 0.6f;
    d.StartGlowPower = d.EndGlowPower = 0.2f;
    d.StartGlowStrength = d.EndGlowStrength = 0.5f;
    records.push_back(d);
  }
  for (int i = 0; i < 15; ++i) {
    MapData o;
    o.Type = 100;
    o.name = obstacles[i % 5];
    o.Pos = Vec3(-3.5f + (i % 5) * 1.75f, 0.9f, 6.0f + (i / 5) * 1.0f);
    o.Rot = IdentityRotation();
    records.push_back(o);
  }
  for (int i = 0; i < 15; ++i) {
    MapData p;
    p.Type = i < 10 ? 300 : 400;
    p.Pos = Vec3(-4 + i * 0.55f, 1, -6);
    p.Rot = IdentityRotation();
    records.push_back(p);
  }
  return JsonHelper::ToJson(records);
}

void BM_ParseAndBuildHundredRecordLevel(benchmark::State& state) {
  auto dir = MakeResources();
  std::ofstream(dir / "Data" / "Level_1.json") << HundredRecordLevel();
  EngineSetup setup;
  setup.resourcesRoot = dir;
  Engine engine(std::move(setup));
  engine.AddModule<PhysicsWorld>();
  content::RegisterContent(engine);
  engine.LoadScene(content::kGameScene);
  engine.Frame(1.0f / 60);
  GameManager& game = GameManager::Instance();
  for (auto _ : state) {
    game.ReSetting(2);  // clears the field, reads the file and builds every object
    state.PauseTiming();
    if (game.dominoObject.size() != 70) {
      state.SkipWithError("the level was not built with its 70 dominos");
      break;
    }
    engine.Frame(1.0f / 60);  // the old objects go at the end of a frame
    // For that frame the new dominos stand inside the old ones and fall; after some hundred builds
    // the level counts as won and the game moves on to level 2, which has no file. Stay on level 1.
    game.saveLevel = 1;
    state.ResumeTiming();
  }
  state.counters["dominos"] = static_cast<double>(game.dominoObject.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ParseAndBuildHundredRecordLevel)->Unit(benchmark::kMillisecond);

// n dominos in layers over the field, 12 across and 58 deep, each layer 1.25 m above the last: the
// bounds of each domino overlap those of the ones above and below it, as in a dense level, so the
// physics world holds about one pair of bodies per domino.
std::string StackedDominoLevel(int n) {
  std::vector<MapData> records;
  records.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int column = i % 12, row = (i / 12) % 58, layer = i / (12 * 58);
    MapData d;
    d.Type = 0;
    d.name = "DominoCommon00" + std::to_string(i % 10);
    d.Pos = Vec3(-3.96f + column * 0.72f, 1.1f + layer * 1.25f, -8.55f + row * 0.3f);
    d.Rot = IdentityRotation();
    d.StartGlowPower = d.EndGlowPower = 0.2f;
    d.StartGlowStrength = d.EndGlowStrength = 0.5f;
    records.push_back(d);
  }
  return JsonHelper::ToJson(records);
}

// Building a level of n records and clearing it again: each iteration clears the field, reads the
// file, builds every domino, and runs the frame in which the old dominos are destroyed and the new
// ones enter the physics world.
void BM_BuildAndClearLevel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto dir = MakeResources();
  std::ofstream(dir / "Data" / "Level_1.json") << StackedDominoLevel(n);
  EngineSetup setup;
  setup.resourcesRoot = dir;
  Engine engine(std::move(setup));
  engine.AddModule<PhysicsWorld>();
  content::RegisterContent(engine);
  engine.LoadScene(content::kGameScene);
  engine.Frame(1.0f / 60);
  GameManager& game = GameManager::Instance();
  for (auto _ : state) {
    game.ReSetting(2);
    engine.Frame(1.0f / 60);
    if (game.dominoObject.size() != static_cast<size_t>(n)) {
      state.SkipWithError("the level was not built with all its dominos");
      break;
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["records"] = n;
  state.counters["bodies"] = PhysicsWorld::Of(engine)->objectCount();
  state.counters["peak_rss_MiB"] = usage.ru_maxrss / 1024.0;
  state.SetItemsProcessed(state.iterations() * n);
  engine.Shutdown();
  GameManager::_instance.Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildAndClearLevel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseHundredRecordLevel(benchmark::State& state) {
  const std::string text = HundredRecordLevel();
  for (auto _ : state) benchmark::DoNotOptimize(JsonHelper::FromJson<MapData>(text));
}
BENCHMARK(BM_ParseHundredRecordLevel)->Unit(benchmark::kMillisecond);

void BM_StartSequenceToFirstFrame(benchmark::State& state) {
  auto dir = MakeResources();
  std::ofstream(dir / "Data" / "Level_1.json") << HundredRecordLevel();
  for (auto _ : state) {
    EngineSetup setup;
    setup.resourcesRoot = dir;
    auto engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<PhysicsWorld>();
    content::RegisterContent(*engine);
    engine->LoadScene(content::kLoadingScene);
    // The loading scene switches to "Game" at the end of its first frame; the controller's start
    // sequence runs in the frame after.
    engine->Frame(1.0f / 60);
    engine->Frame(1.0f / 60);
    benchmark::DoNotOptimize(GameManager::Instance().dominoObject.size());
    state.PauseTiming();
    engine.reset();
    GameManager::_instance.Reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartSequenceToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
