#pragma once
// One shot played headless, the way a player makes it: once the game controller has placed the
// ball (and the shot's launch moment has come), the scripted pointer presses on the ball's screen
// point, drags by (dx, dy) pixels over a few frames and lets go. The replay then watches the play until it
// has ended (the level paid, the ticket event opened, or game over), or until it is clear that the shot
// launched nothing.
//
// Add it to the engine before the Input module so that the drag it scripts is read in the same
// frame.
#include <string>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "playfield/solutions.h"

namespace cf {

class GameManager;

class ShotReplay : public Module {
 public:
  explicit ShotReplay(Shot shot, int moveFrames = 8);

  enum class Outcome { Pending, NoLaunch, Complete, TicketEvent, GameOver };

  void BeginFrame(Engine& engine) override;
  void LateFrame(Engine& engine) override;

  // Another shot, as long as none has been scripted yet (until the ball stands on the field): the
  // level tool prepares one field and plays many shots on copies of its process.
  void Aim(Shot shot) {
    if (!scripted_) shot_ = shot;
  }
  bool scripted() const { return scripted_; }

  bool finished() const { return outcome_ != Outcome::Pending; }
  Outcome outcome() const { return outcome_; }
  // "shot 0,-300 level 1: complete, dominos 8/8, dia 0, tickets 0, 2.93 s": the time is when the
  // play ended, or of the last frame watched when the run stopped first ("still playing").
  std::string Summary() const;

  static const char* OutcomeName(Outcome outcome);

 private:
  // Where the play left every domino and the ball, as one trace line.
  static void TraceTheField(const GameManager& game);

  Shot shot_;
  int moveFrames_;
  bool scripted_ = false;
  bool launched_ = false;
  double releasedAt_ = -1;
  int level_ = 0;
  int dominos_ = 0, dominosInLevel_ = 0, dia_ = 0, tickets_ = 0;
  double endedAt_ = 0;
  Outcome outcome_ = Outcome::Pending;
};

}  // namespace cf
