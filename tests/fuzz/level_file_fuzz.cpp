// Fuzz target: a level file, read and built as the game builds a level, then two frames played on
// it. Besides not crashing, the level must hold together: every object built stands at a finite
// place, and the controller counts exactly the dominos it built.
//
// Built with libFuzzer under clang (CHAINFALL_FUZZ); replayed over its corpus by the normal tests.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tests/game/game_world.h"

namespace {

using namespace cf;

// One game for the whole run: building the scene anew for every input would be most of the work.
struct Game {
  Game() {
    folder = std::filesystem::temp_directory_path() / ("chainfall-fuzz-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Data");
    WriteLevel("{\"items\":[]}");
    EngineSetup setup;
    setup.resourcesRoot = folder;
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<PhysicsWorld>();
    content::RegisterContent(*engine);
    engine->LoadScene(content::kGameScene);
    engine->Frame(1.0f / 60);
  }
  void WriteLevel(const std::string& text) const {
    std::ofstream(folder / "Data" / "Level_1.json", std::ios::binary) << text;
  }
  std::filesystem::path folder;
  std::unique_ptr<Engine> engine;
};

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "level fuzz: %s\n", what);
  std::abort();
}

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game* game = new Game();  // lives to the end of the process, like the fuzzer's loop
  game->WriteLevel(std::string(reinterpret_cast<const char*>(data), size));
  GameManager& g = GameManager::Instance();
  g.saveLevel = 1;
  g.Init();
  g.ReSetting(2);  // clears the field and builds level 1 from the file
  Require(GameManagerTestAccess::gameCompleteCount(g) == static_cast<int>(g.dominoObject.size()),
          "the dominos to knock down are not the dominos built");
  game->engine->Frame(1.0f / 60);
  game->engine->Frame(1.0f / 60);
  using List = const std::vector<Ref<Object>>*;
  for (List list : {List(&g.dominoObject), &g._obstacleObject(), &g._diaObject(), &g._ticketObject()})
    for (const auto& o : *list)
      if (o) Require(Finite(o->transform().position()), "an object of the level stands at no finite place");
  game->engine->log().Clear();  // the log keeps every line; a long run would fill memory
  return 0;
}
