#pragma once
// A whole sitting played as a player plays it, in one process: levels FROM to TO one after another,
// each first lost on purpose with a weak shot into the near fence, replayed with the game-over
// screen's REPLAY, then won with its known shot and left with the completion screen's NEXT. Every
// press goes through the interface as a finger's tap (a covered or switched-off button cannot be
// pressed); what stands in the way is handled as a player would: the daily bonus is claimed, the
// rate prompt put off, the ticket board played and closed, the reward panel closed, and a
// full-screen ad waited out. A level without a known shot, or whose shot lost, is skipped with the
// SKIP button's ad.
//
// It prints one line per level and counts the levels whose known shot did not win.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "playfield/solutions.h"

namespace cf {

class Engine;
class Object;
class GameManager;

class Playthrough : public Module {
 public:
  Playthrough(int from, int to, std::vector<KnownShot> shots);
  ~Playthrough() override;

  void LateFrame(Engine& engine) override;

  bool finished() const { return step_ == Step::Done; }
  // Levels whose known shot did not win, and levels the sitting could not get through at all.
  int failures() const { return failures_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // Told every line as it is written (the app prints them).
  std::function<void(const std::string&)> onLine;

 private:
  enum class Step { Begin, LosingShot, WaitForLoss, KnownShot, WaitForWin, Restart, Skip, Done };

  // Whatever covers the field is dealt with first; true while something still does.
  bool ClearTheWay(Engine& engine, GameManager& game);
  bool Tap(Engine& engine, Object* control);
  void Drag(Engine& engine, Vec2 from, Vec2 to);
  void Go(Engine& engine, Step step);
  void Fail(Engine& engine, const std::string& why);
  void Finish(Engine& engine, const std::string& outcome);
  bool FieldWaiting(GameManager& game) const;

  // The builds the game announces; shared with the listener, which may outlive this module.
  struct Builds {
    int count = 0;
    double at = 0;  // game time of the last one
  };

  int from_, to_;
  std::vector<KnownShot> shots_;
  Step step_ = Step::Begin;
  std::shared_ptr<Builds> builds_ = std::make_shared<Builds>();
  Engine* listening_ = nullptr;
  int level_ = 0;
  int buildsAtStep_ = 0;
  double stepSince_ = 0;
  int failures_ = 0;
  bool retried_ = false;
  bool skipAsked_ = false;
  std::string line_;
  std::vector<std::string> lines_;
};

}  // namespace cf
