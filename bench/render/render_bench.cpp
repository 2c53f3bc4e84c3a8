// A frame of a game-like scene at 540 x 960 through SDL's offscreen GL: 100 glowing boxes on a lit
// floor with shadows, plus a full-screen interface, with and without the glow post effect.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace cf {
namespace {

struct Scene {
  Scene() {
    // The final 0 keeps a driver already set in the environment. The variable has to be in place
    // before the video subsystem starts, because SDL reads it then.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    Screen::SetSize(540, 960);
    WindowSettings ws;
    ws.visible = false;
    // Waiting for the display's refresh would put a floor under the measured frame time.
    ws.vsync = false;
    window = Window::Create(ws, log);
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<Input>();
    engine->AddModule<UiSystem>();
    renderer = &engine->AddModule<Renderer>(nullptr);

    Object& cam = engine->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(Vec3(0, 11, -10.5f));
    cam.transform().SetRotation(Euler(Vec3(52, 0, 0)));
    cam.AddComponent<Camera>();
    Object& floor = engine->CreateObject("Floor");
    floor.AddComponent<MeshRenderer>(Mesh::Box(Vec3(9, 0.2f, 18)), Material(Color{0.4f, 0.45f, 0.55f, 1}))
        .castShadows = false;
    // One mesh serves all hundred boxes, while each box gets a material of its own colour.
    auto domino = Mesh::RoundedBox(Vec3(0.5f, 0.9f, 0.15f), 0.04f);
    // Ten columns 0.8 apart and ten rows 1.0 apart: box 37 is in column 7, row 3, at x = 2.0, z =
    // -1. Red rises with the column, blue falls with the row.
    for (int i = 0; i < 100; ++i) {
      Object& d = engine->CreateObject("Domino");
      d.transform().SetPosition(Vec3(-3.6f + 0.8f * (i % 10), 0.45f, -4 + 1.0f * (i / 10)));
      Color c{0.3f + 0.07f * (i % 10), 0.4f, 1.0f - 0.07f * (i / 10), 1};
      d.AddComponent<MeshRenderer>(domino, Material::Glow(c, c, 0.6f, c, 1.0f));
    }
    // The interface over all of it: a stretched backdrop, a top bar with counters, a grid of buttons.
    Object& canvasObject = engine->CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    Object& backdrop = engine->CreateObject("Backdrop", &canvasObject);
    backdrop.AddComponent<RectTransform>().Stretch();
    backdrop.AddComponent<Image>().color = Color{0, 0, 0, 0.15f};
    // Four columns and six rows measured from the bottom left corner: slot 23 is in column 3, row
    // 5, at (900, 1400), labelled 2400.
    for (int i = 0; i < 24; ++i) {
      Object& b = engine->CreateObject("Slot", &canvasObject);
      RectTransform& rt = b.AddComponent<RectTransform>();
      rt.anchorMin = rt.anchorMax = Vec2(0, 0);
      rt.anchoredPosition = Vec2(180 + 240 * (i % 4), 300 + 220 * (i / 4));
      rt.sizeDelta = Vec2(200, 180);
      b.AddComponent<Image>().color = Color{1, 1, 1, 0.3f};
      b.AddComponent<Button>();
      Object& label = engine->CreateObject("Label", &b);
      label.AddComponent<RectTransform>().Stretch();
      Text& t = label.AddComponent<Text>();
      t.text = std::to_string(100 * (i + 1));
      t.fontSize = 48;
    }
  }
  // The engine goes before the window, since its renderer works in the window's GL context.
  ~Scene() {
    engine.reset();
    window.reset();
  }
  Log log;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
};

// Built on the first call and then shared by both benchmarks, so the setup stays out of the timed
// loop.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Frame(benchmark::State& state, bool glow) {
  Scene& s = TheScene();
  if (!s.window) {
    state.SkipWithError("no GL context");
    return;
  }
  // The scene outlives each run, so the switch must be set every time or the previous benchmark's
  // value would remain.
  s.renderer->glowEnabled = glow;
  for (int i = 0; i < 3; ++i) s.engine->Frame(1.0f / 60);  // warm caches (text, meshes)
  // Drains the warm-up frames, so that their drawing is not charged to the first timed one.
  s.renderer->Finish();
  for (auto _ : state) {
    s.engine->Frame(1.0f / 60);
    s.renderer->Finish();
  }
  // Read once after the loop: the stats as they stand then, not an average.
  state.counters["mesh_draws"] = s.renderer->stats().meshDraws;
  state.counters["ui_quads"] = s.renderer->stats().quads2d;
}

void BM_FrameGlowOff(benchmark::State& state) {
  Frame(state, false);
}
void BM_FrameGlowOn(benchmark::State& state) {
  Frame(state, true);
}
BENCHMARK(BM_FrameGlowOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameGlowOn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace cf
