// A frame of the game itself at 540 x 960 through SDL's offscreen GL (Mesa's software renderer on a
// machine without a graphics card): the Game scene on level 1's lobby, its field and every screen's
// interface, with and without the glow post effect.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "content/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace cf {
namespace {

struct Game {
  Game() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    Screen::SetSize(540, 960);
    WindowSettings ws;
    ws.visible = false;
    ws.vsync = false;
    window = Window::Create(ws, log);
    if (!window) return;
    data = std::filesystem::temp_directory_path() / ("chainfall-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<PhysicsWorld>();
    engine->AddModule<DataFolder>(data);
    BuildSettingsModule::Install(*engine);
    engine->AddModule<ads::SimulatedAdSdk>();
    engine->AddModule<Input>();
    engine->AddModule<UiSystem>();
    engine->AddModule<AudioSystem>(AudioSystem::Output::Recorder);
    renderer = &engine->AddModule<Renderer>(window.get());
    content::RegisterContent(*engine);
    engine->LoadScene(content::kGameScene);
    // Past the start: the banner is up and the lobby's screens have faded in.
    for (int i = 0; i < 90; ++i) engine->Frame(1.0f / 60);
  }
  ~Game() {
    engine.reset();
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  Log log;
  std::unique_ptr<Window> window;
  std::filesystem::path data;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
};

Game& TheGame() {
  static Game game;
  return game;
}

void Frame(benchmark::State& state, bool glow) {
  Game& g = TheGame();
  if (!g.renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  g.renderer->glowEnabled = glow;
  for (int i = 0; i < 3; ++i) g.engine->Frame(1.0f / 60);
  g.renderer->Finish();
  for (auto _ : state) {
    g.engine->Frame(1.0f / 60);
    g.renderer->Finish();
  }
  state.counters["mesh_draws"] = g.renderer->stats().meshDraws;
  state.counters["ui_quads"] = g.renderer->stats().quads2d;
}

void BM_GameFrameGlowOff(benchmark::State& state) {
  Frame(state, false);
}
void BM_GameFrameGlowOn(benchmark::State& state) {
  Frame(state, true);
}
BENCHMARK(BM_GameFrameGlowOff)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_GameFrameGlowOn)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace cf
