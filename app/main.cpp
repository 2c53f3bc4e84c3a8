// chainfall: the game. Its frames are 1/60 s of game time each: headless runs step them as fast as
// they can, windowed runs as the wall clock says they are due, so a play replays exactly.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/desktop_shell.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "app/playthrough.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/platform/notifications.h"
#include "engine/platform/shipped_files.h"
#include "game/game_manager.h"
#include "game/trace.h"
#include "playfield/shot_replay.h"

namespace {

std::string DefaultDataDir() {
  return cf::UserDataFolder("Chainfall", "Chainfall").value_or("chainfall-data");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  cf::ParsedOptions parsed = cf::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "chainfall: " << parsed.error << "\n" << cf::HelpText();
    return 2;
  }
  cf::AppOptions& o = parsed.options;
  if (o.help) {
    std::cout << cf::HelpText();
    return 0;
  }
  if (o.version) {
    std::cout << "chainfall " << cf::GameVersion() << "\n";
    return 0;
  }

  if (o.playthrough && (o.shot || o.demo || o.level || !o.levelFile.empty())) {
    std::cerr
        << "chainfall: --playthrough plays its own levels and shots; it does not go with --shot, --demo, "
           "--level or --level-file\n";
    return 2;
  }
  cf::EngineSetup setup;
  std::string resources = o.resources;
  if (resources.empty()) {
    cf::ResourceLookup shipped = cf::FindShippedResources();
    if (shipped.folder.empty()) {
      std::cerr << "chainfall: " << shipped.error << "\n";
      return 1;
    }
    resources = shipped.folder.string();
  }
  setup.resourcesRoot = resources;
  setup.seed = o.seed;
  cf::Engine engine(std::move(setup));
  engine.AddModule<cf::PhysicsWorld>();
  engine.log().EchoToStderr(true);
  std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  // --level-file plays one file with a fresh state: a data folder of its own, removed at the end.
  std::filesystem::path scratchData;
  if (!o.levelFile.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.levelFile, ec)) {
      std::cerr << "chainfall: --level-file: \"" << o.levelFile << "\" is not a readable file\n";
      return 2;
    }
    scratchData = std::filesystem::temp_directory_path() / ("chainfall-level-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratchData, ec);
    std::filesystem::create_directories(scratchData, ec);
    dataDir = scratchData.string();
    cf::GameManager::levelFileOverride = o.levelFile;
  }
  // The demo plays level 1's winning shot on a fresh state, leaving the player's save alone.
  if (o.demo && scratchData.empty()) {
    scratchData = std::filesystem::temp_directory_path() / ("chainfall-demo-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(scratchData, ec);
    std::filesystem::create_directories(scratchData, ec);
    dataDir = scratchData.string();
    if (!o.level) o.level = 1;
    if (!o.shot) o.shot = cf::Shot{cf::Vec2(0, -150)};
  }
  // A data folder removed at the end of the run need not reach the disk on the way.
  if (!scratchData.empty()) cf::SetDurableWrites(false);
  if (o.level) cf::GameManager::startLevel = *o.level;
  if (o.playthrough) cf::GameManager::startLevel = o.playthrough->first;
  // The private data folder the saves live in, and the build settings (cipher key strings, ad
  // units, links), read once at start.
  engine.AddModule<cf::DataFolder>(dataDir);
  cf::BuildSettingsModule::Install(engine);
  // The desktop has no notification tray to tap: the command line says which one opened the game.
  if (o.fromNotification)
    if (auto* notifications = dynamic_cast<cf::notifications::SimulatedNotificationService*>(
            &cf::notifications::NotificationService::Of(engine)))
      notifications->LaunchedFrom(*o.fromNotification);

  cf::Trace::Enable(o.trace);
  // Every debug-log line goes into the trace too.
  if (o.trace)
    engine.log().AddListener([](const cf::LogLine& line) { cf::Trace::Event("log", {{"text", line.text}}); });
  // The shot's drag goes into the scripted pointer before the pointer is read (added before Input).
  cf::ShotReplay* shot = o.shot ? &engine.AddModule<cf::ShotReplay>(*o.shot) : nullptr;
  cf::Playthrough* sitting = nullptr;
  if (o.playthrough) {
    sitting =
        &engine.AddModule<cf::Playthrough>(o.playthrough->first, o.playthrough->second,
                                           cf::LoadSolutions(cf::SolutionsFile(resources), engine.log()));
    sitting->onLine = [](const std::string& line) {
      std::printf("chainfall: %s\n", line.c_str());
      std::fflush(stdout);
    };
  }

  // The game's templates and its scenes "Loading" and "Game".
  cf::content::RegisterContent(engine);
  if (!engine.HasScene("Game")) engine.RegisterScene("Game", cf::BuildPreviewScene);
  // The app starts in the loading scene, which moves on to "Game".
  engine.LoadScene(engine.HasScene(cf::content::kLoadingScene) ? cf::content::kLoadingScene : "Game");

  // The window (or offscreen drawing), the pointer, the interface and sound, and the frame loop.
  cf::FrameLoop loop(engine, o, dataDir);
  // The game's keys (Escape goes back instead of ending the run) and its refit after a resize.
  engine.AddModule<cf::DesktopShell>();
  loop.escapeQuits = false;
  if (shot && !loop.windowed()) loop.stopWhen = [shot] { return shot->finished(); };
  if (sitting) loop.stopWhen = [sitting] { return sitting->finished(); };
  loop.Run();
  engine.SendApplicationQuit();
  engine.Shutdown();
  if (!scratchData.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratchData, ec);
  }
  if (shot) {
    std::printf("chainfall: %s\n", shot->Summary().c_str());
    return 0;
  }
  if (sitting) {
    const int levels = o.playthrough->second - o.playthrough->first + 1;
    if (!sitting->finished()) {
      std::printf("chainfall: the sitting ended before level %d\n", o.playthrough->second);
      return 1;
    }
    std::printf("chainfall: sitting of %d levels: %d failed, %.1f s of game time\n", levels,
                sitting->failures(), engine.time().time);
    return sitting->failures() > 0 ? 1 : 0;
  }
  std::printf("chainfall: scene \"%s\", %lld frames, %.2f s of game time, data in %s\n",
              engine.activeScene().name().c_str(), static_cast<long long>(engine.time().frameCount),
              engine.time().time, dataDir.c_str());
  return 0;
}
