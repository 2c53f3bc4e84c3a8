// chainfall-soak: a long session in one process. Thousands of plays of the shipped levels, played as
// a player would: a random shot (now and then the level's known winning shot), NEXT after a win,
// REPLAY after a loss, RETRY now and then in the middle of a play, a press on whatever pop-up comes
// up (the daily bonus, the rate prompt, the ticket event), and the full-screen ads the game puts
// between levels. The saves are real, in a temporary data folder.
//
//   chainfall-soak [--plays N] [--seed S] [--max-growth BYTES]     (SOAK_VERBOSE=1: a line per play)
//
// It fails when a play does not end, when the game stops offering a shot, when objects or
// components pile up from play to play, or (with --max-growth) when the heap grows by more than
// BYTES per play between the warm-up and the end. It prints the plays and what became of them, the
// memory at the start and at the end, and a digest of every play's outcome: the same binary and seed
// give the same digest, so two builds that must play alike can be compared.
#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/ads.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"
#include "engine/ui/controls.h"
#include "game/game_manager.h"
#include "playfield/playfield.h"
#include "playfield/solutions.h"
#include "shell/ui_manager.h"

namespace cf::soak {
namespace {

constexpr float kFrame = 1.0f / 60;
// A play that has not ended after this much game time has hung.
constexpr double kPlayLimit = 60;
// Plays before the memory at the start is taken: the first plays fill caches and pools.
constexpr int kWarmUp = 50;

struct Options {
  int plays = 2000;
  unsigned long long seed = 1;
  long long maxGrowth = -1;  // bytes per play; < 0: not checked
};

bool ParseWhole(const char* text, long long& out) {
  const char* end = text + std::strlen(text);
  auto [rest, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && rest == end;
}

struct Memory {
  long long residentBytes = 0;  // the process's resident set
  long long heapBytes = 0;      // bytes handed out by malloc and not yet freed
  size_t objects = 0, components = 0;
};

size_t CountObjects(const std::vector<std::unique_ptr<Object>>& list) {
  size_t n = 0;
  for (const auto& o : list) n += 1 + CountObjects(o->children());
  return n;
}

Memory Measure(Engine& engine) {
  Memory m;
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  m.residentBytes = resident * ::sysconf(_SC_PAGESIZE);
  const struct mallinfo2 info = ::mallinfo2();
  m.heapBytes = static_cast<long long>(info.uordblks + info.hblkhd);
  for (Scene* scene : engine.LoadedScenes()) m.objects += CountObjects(scene->roots());
  for (Component* c : engine.liveComponents()) m.components += c != nullptr;
  return m;
}

// FNV-1a over what each play came to.
class Digest {
 public:
  template <class T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  unsigned long long value() const { return hash_; }

 private:
  unsigned long long hash_ = 14695981039346656037ull;
};

class Session {
 public:
  explicit Session(const Options& o) : options_(o), random_(o.seed) {
    data_ = std::filesystem::temp_directory_path() / ("chainfall-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    EngineSetup setup;
    setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
    setup.seed = o.seed;
    setup.clock = std::make_unique<FixedClock>(DateTime{2026, 3, 14, 10, 0, 0});
    engine_ = std::make_unique<Engine>(std::move(setup));
    input_ = &engine_->AddModule<Input>();
    engine_->AddModule<PhysicsWorld>();
    engine_->AddModule<DataFolder>(data_);
    BuildSettingsModule::Install(*engine_);
    content::RegisterContent(*engine_);
    shots_ = LoadSolutions(SolutionsFile(CHAINFALL_RESOURCES_DIR), engine_->log());
    for (int n = 1;; ++n) {
      if (!std::filesystem::exists(std::filesystem::path(CHAINFALL_RESOURCES_DIR) / "Data" /
                                   ("Level_" + std::to_string(n) + ".json")))
        break;
      levels_ = n;
    }
  }
  ~Session() {
    engine_->SendApplicationQuit();
    engine_.reset();
    GameManager::_instance.Reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  int Run() {
    engine_->LoadScene(content::kGameScene);
    Frame();
    Memory start{};
    for (int play = 1; play <= options_.plays; ++play) {
      if (!ReadyForAShot()) return Fail("play " + std::to_string(play) + ": the game offers no shot");
      Shoot();
      if (!PlayThrough()) return Fail("play " + std::to_string(play) + ": the play did not end");
      if (play == kWarmUp || (options_.plays < kWarmUp && play == 1)) start = Measure(*engine_);
    }
    const Memory end = Measure(*engine_);
    const int measured = std::max(1, options_.plays - std::min(kWarmUp, options_.plays));
    const double perPlay = static_cast<double>(end.heapBytes - start.heapBytes) / measured;
    // A sanitizer's allocator keeps no malloc statistics: the heap is then not known.
    const bool heapKnown = start.heapBytes > 0 && end.heapBytes > 0;
    std::printf(
        "soak: %d plays (%d won, %d lost, %d retried), %d full-screen ads, %d pop-ups pressed, level %d\n",
        options_.plays, won_, lost_, retried_, ads_, popUps_, Game().saveLevel);
    std::printf("soak: crashes 0, hangs 0\n");
    std::printf(
        "soak: memory after play %d: resident %.1f MiB, heap %lld bytes, %zu objects, %zu components\n",
        std::min(kWarmUp, options_.plays), start.residentBytes / 1048576.0, start.heapBytes, start.objects,
        start.components);
    std::printf(
        "soak: memory at the end:    resident %.1f MiB, heap %lld bytes, %zu objects, %zu components\n",
        end.residentBytes / 1048576.0, end.heapBytes, end.objects, end.components);
    if (heapKnown)
      std::printf("soak: heap growth %.1f bytes per play over %d plays\n", perPlay, measured);
    else
      std::printf("soak: heap growth not known (this allocator keeps no statistics)\n");
    std::printf("soak: digest %016llx\n", digest_.value());
    // The field is built anew for every play: a leak of objects shows as a count that keeps rising.
    if (end.objects > start.objects + 64 || end.components > start.components + 256)
      return Fail("objects or components pile up from play to play");
    if (options_.maxGrowth >= 0 && heapKnown && perPlay > options_.maxGrowth)
      return Fail("the heap grew by more than " + std::to_string(options_.maxGrowth) + " bytes per play");
    return 0;
  }

 private:
  GameManager& Game() { return GameManager::Instance(); }
  GameScreens* Ui() { return Game().uiManager.Get(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Frame(kFrame);
  }
  bool Shown(const Ref<Object>& screen) { return screen && screen->activeInHierarchy(); }
  bool AdShowing() {
    ads::AdSdk* sdk = ads::AdSdk::Installed(*engine_);
    return sdk && sdk->FullScreenAdShowing();
  }
  int Fail(const std::string& why) {
    std::fprintf(stderr, "soak: FAILED: %s (level %d, %d plays won, %d lost)\n", why.c_str(),
                 Game().saveLevel, won_, lost_);
    std::string shown;
    for (Scene* scene : engine_->LoadedScenes())
      for (const auto& root : scene->roots()) {
        std::vector<Button*> buttons;
        root->GetComponentsInChildren<Button>(buttons);
        for (Button* b : buttons) shown += " " + b->object().name + (b->interactable ? "" : "(off)");
      }
    std::fprintf(stderr, "soak: buttons on screen:%s\n", shown.c_str());
    for (const LogLine& line : engine_->log().Lines())
      std::fprintf(stderr, "soak: log: %s\n", line.text.c_str());
    return 1;
  }

  // An active, pressable button of that name anywhere on screen.
  Button* FindButton(const std::string& name) {
    for (Scene* scene : engine_->LoadedScenes())
      for (const auto& root : scene->roots()) {
        std::vector<Button*> buttons;
        root->GetComponentsInChildren<Button>(buttons);
        for (Button* b : buttons)
          if (b->object().name == name && b->interactable && b->isActiveAndEnabled()) return b;
      }
    return nullptr;
  }
  bool Press(const std::string& name) {
    Button* b = FindButton(name);
    if (!b) return false;
    b->Click();
    Frame();
    return true;
  }
  // The pop-ups of the lobby and of a win, answered as a player in a hurry would: the first answer
  // on offer, but not the same one again within half a second (a claim already made stays on
  // offer, and the next press is the close).
  bool AnswerAPopUp() {
    static const char* const kAnswers[] = {"ClaimButton", "LaterButton", "Ticket0",
                                           "Ticket4",     "Ticket8",     "CloseButton"};
    const double now = engine_->time().time;
    for (const char* name : kAnswers) {
      auto last = lastPress_.find(name);
      if (last != lastPress_.end() && now - last->second < 0.5) continue;
      if (Press(name)) {
        lastPress_[name] = now;
        ++popUps_;
        return true;
      }
    }
    return false;
  }

  // Frames until the lobby offers the ball: ads closed, pop-ups answered, results moved on from.
  bool ReadyForAShot() {
    for (double t = 0; t < kPlayLimit; t += kFrame) {
      GameManager& g = Game();
      if (AdShowing()) {
        if (!inAd_) ++ads_;
        inAd_ = true;
        Frame();
        continue;
      }
      inAd_ = false;
      if (Shown(Ui()->gameCompleteUi)) {
        // Past the last shipped level the game would build empty levels: go round again.
        if (g.saveLevel > levels_) g.saveLevel = 1;
        if (Press("NextButton")) continue;
      }
      if (Shown(Ui()->gameOverUi) && Press("ReplayButton")) continue;
      if (Shown(Ui()->lobbyUi) && g.tempBall && !g.gamePlayChk) {
        if (AnswerAPopUp()) continue;
        return true;
      }
      if (AnswerAPopUp()) continue;
      Frame();
    }
    return false;
  }

  void Shoot() {
    GameManager& g = Game();
    level_ = g.saveLevel;
    std::uniform_real_distribution<float> dx(-160, 160), dy(-170, -40), wait(0, 0.4f);
    std::optional<Shot> known = KnownShotFor(shots_, g.saveLevel);
    Shot shot{Vec2(dx(random_), dy(random_)), wait(random_)};
    if (known && std::bernoulli_distribution(0.4)(random_)) shot = *known;
    Frame(static_cast<int>(shot.pressAt * 60 + 0.5));
    const Vec2 from(g.cameraPos);
    const Vec2 to = from + shot.drag;
    auto touch = [&](Vec2 at, bool held) {
      input_->InjectPointer(at, held);
      Frame();
    };
    touch(from, true);
    for (int i = 1; i <= 8; ++i) touch(from + (to - from) * (i / 8.0f), true);
    touch(to, true);
    touch(to, false);
    retryAt_ = std::bernoulli_distribution(0.08)(random_)
                   ? std::uniform_real_distribution<double>(0.3, 3)(random_)
                   : -1;
  }

  // Frames until the play has ended: won (the level paid), lost (game over) or given up (RETRY).
  bool PlayThrough() {
    GameManager& g = Game();
    for (double t = 0; t < kPlayLimit; t += kFrame) {
      if (retryAt_ >= 0 && t >= retryAt_ && g.gamePlayChk && Shown(Ui()->gameUi)) {
        if (Press("RestartButton")) {
          ++retried_;
          Record(2);
          return true;
        }
      }
      if (g.saveLevel != level_ || Shown(Ui()->gameCompleteUi)) {
        ++won_;
        Record(1);
        return true;
      }
      if (Shown(Ui()->gameOverUi)) {
        ++lost_;
        Record(0);
        return true;
      }
      // The ticket event comes up before the level is paid; its answers lead on to the payment.
      if (!g.gamePlayChk && AnswerAPopUp()) continue;
      // A shot that never left (a pop-up took the press): the lobby offers the ball again.
      if (!g.gamePlayChk && Shown(Ui()->lobbyUi) && g.tempBall && t > 1) {
        Record(3);
        return true;
      }
      Frame();
    }
    return false;
  }

  void Record(int outcome) {
    GameManager& g = Game();
    if (std::getenv("SOAK_VERBOSE"))
      std::fprintf(stderr, "play: level %d outcome %d frame %lld fallen %d of %zu\n", level_, outcome,
                   static_cast<long long>(engine_->time().frameCount), g.playCompleteCount,
                   g.dominoObject.size());
    digest_.Add(level_);
    digest_.Add(outcome);
    digest_.Add(engine_->time().frameCount);
    digest_.Add(g.playCompleteCount);
    if (Object* ball = g.tempBall.Get()) digest_.Add(ball->transform().position());
    for (const auto& d : g.dominoObject)
      if (d) digest_.Add(d->transform().position());
  }

  Options options_;
  std::mt19937_64 random_;
  std::filesystem::path data_;
  std::unique_ptr<Engine> engine_;
  Input* input_ = nullptr;
  std::vector<KnownShot> shots_;
  int levels_ = 1;
  int level_ = 1;
  double retryAt_ = -1;
  std::map<std::string, double> lastPress_;
  bool inAd_ = false;
  int won_ = 0, lost_ = 0, retried_ = 0, ads_ = 0, popUps_ = 0;
  Digest digest_;
};

}  // namespace
}  // namespace cf::soak

int main(int argc, char** argv) {
  cf::soak::Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    long long n = 0;
    const bool hasValue = i + 1 < argc && cf::soak::ParseWhole(argv[i + 1], n);
    if (a == "--plays" && hasValue && n >= 1) {
      o.plays = static_cast<int>(n);
    } else if (a == "--seed" && hasValue && n >= 0) {
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--max-growth" && hasValue && n >= 0) {
      o.maxGrowth = n;
    } else {
      std::fprintf(stderr, "usage: chainfall-soak [--plays N] [--seed S] [--max-growth BYTES_PER_PLAY]\n");
      return 2;
    }
    ++i;
  }
  return cf::soak::Session(o).Run();
}
