/*
 * Each test gets a complete engine of its own, built from a fixed clock, a chosen random seed and
 * a fresh folder, so that runs repeat exactly and leave nothing to one another. A test makes an
 * AdsWorld, calls Start to load the scene, moves time on by frames or seconds, and then reads the
 * state through the accessors, the simulated SDK or the decrypted gain log. Start has to come
 * first, because the accessors dereference objects that the scene creates. Time passes only
 * through the frame helpers, so whatever happens between two of them falls in the same frame.
 */
#pragma once
// A headless game for the ads and the ticket event: the real "Game" scene on real physics, real
// save files and gain log in a temporary data folder, the ad SDK's simulation with the settings a
// test gives it, and level files the test writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "economy/admob.h"
#include "economy/ticket_event_manager.h"
#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ads.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/json_helper.h"
#include "game/map_data.h"
#include "persistence/save_data_controller.h"
#include "shell/ui_manager.h"

namespace cf::ads_test {

inline constexpr const char* kKey1 = "ads-test-key-016";
// GainLogSince decrypts with this key, and the constructor hands the same one to the game as
// privateKey1. The two uses have to stay in step, or no record can be read.
inline constexpr const char* kKey2 = "ads-test-key-027";

// The process id keeps test programs running side by side apart, and the counter does the same for
// worlds within one program. The folder lives as long as this object.
struct Folder {
  Folder() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("chainfall-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that was cut short may have left a folder of the same name
    // with old saves in it.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "res" / "Data");
    std::filesystem::create_directories(path / "data");
  }
  ~Folder() {
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, which would end the
    // program if it happened in a destructor.
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// The dominoes stand in a row along x, 1.5 apart from -3 on: three of them stand at -3, -1.5 and
// 0.
inline std::vector<MapData> Dominos(int n) {
  std::vector<MapData> out;
  for (int i = 0; i < n; ++i) {
    MapData r;
    r.Type = 0;
    r.name = "DominoCommon000";
    r.Pos = Vec3(-3.0f + 1.5f * i, 1.1f, 2.0f);
    r.Rot = IdentityRotation();
    out.push_back(r);
  }
  return out;
}

// Binary mode keeps the length equal to the bytes on disk, which the log offsets rely on. A file
// that does not exist reads as empty, so offset 0 is right before the first record is written.
inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AdsWorld {
 public:
  explicit AdsWorld(ads::SimulatedAdSettings adSettings = {}, uint64_t seed = 1,
                    bool productionUnits = true) {
    // Level n gets 1 + n % 3 dominoes, so levels 1, 2 and 3 have 2, 3 and 1. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before the
    // engine starts.
    for (int n = 1; n <= 9; ++n)
      std::ofstream(dir.path / "res" / "Data" / ("Level_" + std::to_string(n) + ".json"))
          << JsonHelper::ToJson(Dominos(1 + n % 3));
    EngineSetup setup;
    setup.resourcesRoot = dir.path / "res";
    setup.seed = seed;
    setup.clock = std::make_unique<FixedClock>(DateTime{2026, 3, 14, 10, 0, 0});
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<PhysicsWorld>();
    engine->AddModule<DataFolder>(dir.path / "data");
    BuildSettings settings;
    settings.privateKey = kKey1;
    settings.privateKey1 = kKey2;
    if (productionUnits) settings.adUnits = {"app-prod", "banner-prod", "interstitial-prod", "rewarded-prod"};
    settings.testAdUnits = {"app-test", "banner-test", "interstitial-test", "rewarded-test"};
    engine->AddModule<BuildSettingsModule>(settings);
    // The engine owns the simulation and this pointer only borrows it, so it is good until the
    // engine is reset.
    sdk = &engine->AddModule<ads::SimulatedAdSdk>(std::move(adSettings));
    content::RegisterContent(*engine);
  }
  // The engine goes first, while the data folder still exists. The static instance is cleared
  // afterwards, so that the next world does not find the manager of this one.
  ~AdsWorld() {
    engine.reset();
    GameManager::_instance.Reset();
  }

  void Start() {
    engine->LoadScene(content::kGameScene);
    Frame();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine->Frame(1.0f / 60);
  }
  // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number does
  // not lose one.
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
  // Runs frames until done() or the limit; whether done() came.
  template <class F>
  bool FramesUntil(F done, int limit = 60 * 30) {
    // The condition is checked before the first frame, so one that already holds costs no time,
    // and once more after the last. The default limit is 1800 frames, or 30 s of game time.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  GameManager& game() { return GameManager::Instance(); }
  Admob& ads() { return *engine->FindObjectOfType<Admob>(true); }
  TicketEventManager& board() { return *engine->FindObjectOfType<TicketEventManager>(true); }
  UiManager& screens() { return *engine->FindObjectOfType<UiManager>(true); }
  Object* cover() { return engine->Find("AdCover") ? engine->Find("AdCover") : ads().screenImage.Get(); }
  bool coverUp() { return ads().screenImage && ads().screenImage->activeSelf(); }
  bool panelUp() { return ads().rewardedUi && ads().rewardedUi->activeSelf(); }
  bool cameraOn() {
    auto* camera = ads().mainCamera->GetComponent<Camera>();
    return camera && camera->enabled();
  }
  bool testAdShown() {
    Object* layer = engine->Find("TestAdLayer");
    return layer && layer->GetChild(0)->activeSelf();
  }

  // The gain log's records written since `from` characters of the file.
  std::string GainLogText() { return ReadText(dir.path / "data" / "other" / "promo.json"); }
  // The offset must be an earlier length of the same file, as substr throws when it lies past the
  // end.
  std::vector<nlohmann::json> GainLogSince(size_t from) {
    const std::string text = GainLogText().substr(from);
    std::vector<nlohmann::json> out;
    // Each record is one Base64 chunk of a whole number of 16-byte blocks: try the shortest prefix
    // that decrypts to a JSON record.
    size_t start = 0;
    while (start < text.size()) {
      bool found = false;
      // One 16-byte block takes 24 Base64 characters, and Base64 grows in groups of four, hence
      // the start and the step. A wrong length may still decrypt to something, so a result counts
      // only if it parses as a JSON object.
      for (size_t len = 24; start + len <= text.size(); len += 4) {
        auto plain = SaveDataController::Decrypt(text.substr(start, len), kKey2);
        if (!plain) continue;
        auto j = nlohmann::json::parse(*plain, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;
        out.push_back(j);
        start += len;
        found = true;
        break;
      }
      // Text that yields no record ends the search instead of looping forever. The caller then
      // gets fewer records than expected, and its check on the size reports it.
      if (!found) break;
    }
    return out;
  }
  static bool Record(const nlohmann::json& j, const std::string& type, int index, int amount,
                     const std::string& path, int dia) {
    // The defaults are values no test expects, so a missing field makes the comparison fail.
    return j.value("gainType", "") == type && j.value("shopIndex", -1) == index &&
           j.value("amount", -1) == amount && j.value("gainPath", "") == path &&
           j.value("diaSpent", -1) == dia;
  }

  // Waits for the rewarded video to be loaded (the SDK's load delay).
  void WaitRewardedLoaded() {
    // A failed assertion leaves this helper only, and the calling test runs on.
    ASSERT_TRUE(FramesUntil([&] { return ads().videoRewardAd && ads().videoRewardAd->IsLoaded(); }));
  }

  // Declared before the engine, so it is destroyed after it.
  Folder dir;
  std::unique_ptr<Engine> engine;
  ads::SimulatedAdSdk* sdk = nullptr;
};

// A seed whose first draw of engine.random().Range(0, n) lies in [lo, hi].
inline uint64_t SeedDrawing(int n, int lo, int hi) {
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    Random r(seed);
    const int v = r.Range(0, n);
    if (v >= lo && v <= hi) return seed;
  }
  // The failure is recorded here, and the seed returned merely lets the caller finish.
  ADD_FAILURE() << "no seed draws " << lo << ".." << hi;
  return 1;
}

}  // namespace cf::ads_test
