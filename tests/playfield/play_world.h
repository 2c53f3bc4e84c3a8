#pragma once
// A headless game for the play field's tests: the real "Game" scene on real Bullet physics, with the
// level files a test writes into a temporary resources folder, a pointer the test drives the way a
// player's finger does, a set clock, and a recorder on the device vibrator.
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/field.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/json_helper.h"
#include "game/map_data.h"
#include "game/trace.h"
#include "playfield/playfield.h"
#include "shell/ui_manager.h"
#include "shell/vibration.h"

namespace cf {

class PlayerControlTestAccess {
 public:
  static float& powerTime(PlayerControl& p) { return p.powerTime; }
  static int& crashChk(PlayerControl& p) { return p.crashChk; }
  static Vec3& firePos(PlayerControl& p) { return p.firePos; }
  static float& linePower(PlayerControl& p) { return p.linePower; }
};

namespace play_test {

struct TempFolder {
  TempFolder() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("chainfall-play-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "Data");
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

inline MapData Domino(Vec3 pos, float yawDegrees = 0, int design = 0) {
  MapData r;
  r.Type = 0;
  r.name = "DominoCommon0" + std::string(design < 10 ? "0" : "") + std::to_string(design);
  r.Pos = pos;
  r.Rot = Euler(Vec3(0, yawDegrees, 0));
  r.StartGlowPower = 0.2f;
  r.StartGlowStrength = 0.5f;
  r.EndGlowPower = 1.2f;
  r.EndGlowStrength = 2;
  return r;
}
// A domino standing on the floor at (x, z).
inline MapData DominoAt(float x, float z, float yawDegrees = 0) {
  return Domino({x, field::kDominoRestY, z}, yawDegrees);
}
inline MapData Obstacle(const std::string& name, Vec3 pos) {
  MapData r;
  r.Type = 100;
  r.name = name;
  r.Pos = pos;
  r.Rot = IdentityRotation();
  return r;
}
inline MapData Pickup(int type, float x, float z) {
  MapData r;
  r.Type = type;
  r.name = type >= 400 ? "Ticket" : "Dia_000";
  r.Pos = Vec3(x, field::kPickupRestY, z);
  r.Rot = IdentityRotation();
  return r;
}

class PlayWorld {
 public:
  explicit PlayWorld(const std::vector<MapData>& level1 = {}, DateTime now = {2026, 3, 14, 10, 0, 0}) {
    WriteLevel(1, level1);
    EngineSetup setup;
    setup.resourcesRoot = dir.path;
    auto clock = std::make_unique<FixedClock>(now);
    this->clock = clock.get();
    setup.clock = std::move(clock);
    engine = std::make_unique<Engine>(std::move(setup));
    input = &engine->AddModule<Input>();
    engine->AddModule<PhysicsWorld>();
    content::RegisterContent(*engine);
    Vibration::vibrateEnable = true;
    Vibration::device = [this](long ms) { buzzes.push_back(ms); };
  }
  ~PlayWorld() {
    Vibration::device = nullptr;
    Trace::Enable(false);
    Trace::SetSink(nullptr);
    engine.reset();
    GameManager::_instance.Reset();
  }

  // Copies a level file (a shipped one, say) in as level n.
  void CopyLevel(int n, const std::filesystem::path& file) {
    std::filesystem::copy_file(file, dir.path / "Data" / ("Level_" + std::to_string(n) + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  void WriteLevel(int n, const std::vector<MapData>& records) {
    std::ofstream(dir.path / "Data" / ("Level_" + std::to_string(n) + ".json"))
        << JsonHelper::ToJson(records);
  }

  // Loads "Game"; the controller's start sequence builds level 1 with a fresh ball in the first frame.
  void Start() {
    engine->LoadScene(content::kGameScene);
    Frame();
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine->Frame(1.0f / 60);
  }
  void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }

  GameManager& game() { return GameManager::Instance(); }
  Object* ball() { return game().tempBall.Get(); }
  PlayerControl* control() { return ball() ? ball()->GetComponent<PlayerControl>() : nullptr; }
  Rigidbody* body() { return ball() ? ball()->GetComponent<Rigidbody>() : nullptr; }
  LineRenderer* guide() { return control() ? control()->guideLine.Get() : nullptr; }
  // The ball's start point on the screen, in pixels.
  Vec2 ballPoint() { return Vec2(game().cameraPos); }
  // Screen pixels per reference pixel of the interface, which the aim's drag lengths are in.
  float perReference() {
    GameScreens* ui = game().uiManager.Get();
    RectTransform* rect = ui && ui->publicUi ? ui->publicUi->GetComponent<RectTransform>() : nullptr;
    return rect && rect->canvas() ? rect->canvas()->scaleFactor() : 1.0f;
  }
  // The screen drag straight down from the ball that gives linePower p.
  float DragForPower(float p) {
    const float z = game().cameraPos.z;
    return perReference() * std::sqrt(p * 250 * p * 250 - z * z);
  }

  // The finger: one frame per call.
  void Touch(Vec2 at, bool held) {
    input->InjectPointer(at, held);
    Frame();
  }
  // Presses at `from`, moves to `to` over `frames` frames, holds two frames, releases there.
  void Drag(Vec2 from, Vec2 to, int frames = 8) {
    Touch(from, true);
    for (int i = 1; i <= frames; ++i) Touch(from + (to - from) * (float(i) / frames), true);
    Touch(to, true);
    Touch(to, true);
    Touch(to, false);
  }
  // A shot: a drag from the ball's screen point by (dx, dy) pixels.
  void Shot(float dx, float dy) { Drag(ballPoint(), ballPoint() + Vec2(dx, dy)); }

  // Runs until the play has ended (timer out or level complete and paid) or `limit` seconds pass.
  void PlayOut(double limit = 20) {
    const int saved = game().saveLevel;
    for (int i = 0; i < limit * 60; ++i) {
      Frame();
      if (!game().gamePlayChk && (!game().gameCompleteChk || game().saveLevel != saved)) return;
    }
  }

  TempFolder dir;
  FixedClock* clock = nullptr;
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  std::vector<long> buzzes;
};

}  // namespace play_test
}  // namespace cf
