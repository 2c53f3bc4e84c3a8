// chainfall-screenshots: takes a picture of every screen of the game in each of its states (the tour
// of screen_tour.h), in a real window when there is a display (xvfb-run) and offscreen otherwise,
// on a fresh game in a temporary data folder.
//
//   chainfall-screenshots docs/screenshots [--size WxH] [--safe-area X,Y,W,H]
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes.h"
#include "content/screen_tour.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

// Sets up the window first, then an engine on an empty data folder, and hands the tour two
// callbacks: one steps the game, the other saves a picture. Returns 2 for bad arguments, 1 when
// the folder, the window or the tour fails, and 0 otherwise.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "usage: chainfall-screenshots FOLDER [--size WxH] [--safe-area X,Y,W,H]\n");
    return 2;
  }
  const fs::path out = argv[1];
  int width = 540, height = 960;
  std::optional<cf::Rect> safe;
  // Options come in pairs of key and value. A pair that is accepted continues the loop; an unknown
  // key or a value that does not parse falls through to the error.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2 && width > 0 &&
        height > 0 && width <= 4096 && height <= 4096)
      continue;
    // The assignment is intended: an empty result counts as false and leads to the error below.
    if (key == "--safe-area" && (safe = cf::Screen::ParseSafeArea(value))) continue;
    std::fprintf(stderr, "chainfall-screenshots: bad option %s %s\n", key.c_str(), value.c_str());
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  // Checks the outcome and not ec, so a folder that already exists is fine.
  if (!fs::is_directory(out, ec)) {
    std::fprintf(stderr, "chainfall-screenshots: cannot make the folder %s\n", out.c_str());
    return 1;
  }
  // Must come before the window is created, as SDL reads these variables when it starts its
  // drivers. The last argument 0 keeps a driver the user has already chosen.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  cf::Log log;
  log.EchoToStderr(true);
  cf::WindowSettings ws;
  ws.width = width;
  ws.height = height;
  ws.visible = true;
  ws.vsync = false;
  auto window = cf::Window::Create(ws, log);
  if (!window) return 1;
  // Uses the drawable size in pixels, which can differ from the size asked for on a high-density
  // display.
  cf::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
  cf::Screen::SetSafeArea(safe);

  // The process id keeps runs at the same time apart; clearing the folder first removes anything
  // left by an earlier process with the same id.
  const fs::path data = fs::temp_directory_path() / ("chainfall-screenshots-" + std::to_string(::getpid()));
  fs::remove_all(data, ec);
  fs::create_directories(data, ec);
  cf::EngineSetup setup;
  setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
  int saved = 0;
  bool toured = false;
  std::string error;
  {
    // The inner scope destroys the engine before the data folder is removed, and while the window
    // that its input and renderer point to still exists.
    cf::Engine engine(std::move(setup));
    engine.log().EchoToStderr(true);
    engine.AddModule<cf::PhysicsWorld>();
    engine.AddModule<cf::DataFolder>(data);
    cf::BuildSettingsModule::Install(engine);
    engine.AddModule<cf::ads::SimulatedAdSdk>();
    engine.AddModule<cf::Input>(window.get());
    engine.AddModule<cf::UiSystem>();
    engine.AddModule<cf::AudioSystem>(cf::AudioSystem::Output::Recorder);
    auto& renderer = engine.AddModule<cf::Renderer>(window.get());
    cf::content::RegisterContent(engine);
    engine.LoadScene(cf::content::kGameScene);
    toured = cf::content::TourScreens(
        engine,
        [&](int n) {
          // A fixed step makes the tour independent of the machine's speed: 30 frames are always
          // half a second of game time.
          for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
        },
        [&](const std::string& name) {
          // Stop names become file names here, so they must stay unique or a later picture would
          // replace an earlier one. Only pictures that were saved are counted.
          if (renderer.SaveScreenshot(out / (name + ".png"), engine)) ++saved;
        },
        &error);
  }
  fs::remove_all(data, ec);
  std::printf("chainfall-screenshots: %d pictures in %s%s\n", saved, out.c_str(),
              window->offscreen() ? " (offscreen)" : " (in a window)");
  if (!toured) std::fprintf(stderr, "chainfall-screenshots: %s\n", error.c_str());
  return toured ? 0 : 1;
}
