/*
 * Drives one scripted drag through the input module and works out how the resulting play ends.
 * BeginFrame waits until the controller's ball exists, then writes the whole drag into the pointer
 * script once; from then on LateFrame copies the controller's counters and tests for an ending.
 * The first ending found is kept, which freezes the figures that Summary prints.
 */
#include "playfield/shot_replay.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/game_manager.h"
#include "game/trace.h"

namespace cf {

namespace {
// A shot that launched nothing is given up this long after the release.
constexpr double kNoLaunchWait = 0.5;
// Frames held still at the end of the drag before letting go.
constexpr int kHoldFrames = 2;
}  // namespace

ShotReplay::ShotReplay(Shot shot, int moveFrames) : shot_(shot), moveFrames_(moveFrames) {}

const char* ShotReplay::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Pending:
      return "still playing";
    case Outcome::NoLaunch:
      return "no launch";
    case Outcome::Complete:
      return "complete";
    case Outcome::TicketEvent:
      return "ticket event";
    case Outcome::GameOver:
      return "game over";
  }
  return "";
}

void ShotReplay::BeginFrame(Engine& engine) {
  if (scripted_) return;
  GameManager* game = GameManager::_instance.Get();
  Input* input = Input::Of(engine);
  // The controller's start sequence has run once its ball stands on the field.
  if (!game || !game->tempBall || !input) return;
  const Vec2 from(game->cameraPos);
  const double now = engine.time().time;
  ScriptedPointer& pointer = input->script();
  pointer.PressAt(now + shot_.pressAt, from);
  pointer.MoveTo(from + shot_.drag, moveFrames_);
  pointer.Hold(kHoldFrames);
  pointer.Release();
  scripted_ = true;
  // LateFrame recognises a cleared level by saveLevel moving away from this value.
  level_ = game->saveLevel;
}

void ShotReplay::LateFrame(Engine& engine) {
  GameManager* game = GameManager::_instance.Get();
  if (!scripted_ || finished() || !game) return;
  const double now = engine.time().time;
  Input* input = Input::Of(engine);
  // Set once, on the first frame that finds the script finished; -1 means no release has been seen
  // yet.
  if (releasedAt_ < 0 && input && input->script().finished()) releasedAt_ = now;
  dominos_ = game->playCompleteCount;
  dominosInLevel_ = static_cast<int>(game->dominoObject.size());
  dia_ = game->gameDiaCount;
  tickets_ = game->tempClaimTicket;
  // Latched, since gamePlayChk is false both before the launch and after the play: launched_ tells
  // game over from a shot still waiting.
  if (game->gamePlayChk) launched_ = true;
  Outcome ended = Outcome::Pending;
  if (game->saveLevel != level_) {
    ended = Outcome::Complete;
  } else if (game->ticketEvent && game->ticketEvent->activeSelf()) {
    ended = Outcome::TicketEvent;
  } else if (launched_ && !game->gamePlayChk && !game->gameCompleteChk) {
    // A play that has stopped with gameCompleteChk set stays Pending until saveLevel changes.
    ended = Outcome::GameOver;
  } else if (!launched_ && releasedAt_ >= 0 && now - releasedAt_ > kNoLaunchWait) {
    // After a release at 4.0 s, the shot is given up on the first frame later than 4.5 s.
    ended = Outcome::NoLaunch;
  }
  if (ended != Outcome::Pending) {
    outcome_ = ended;
    TraceTheField(*game);
  }
  endedAt_ = now;  // frozen once the play has ended
}

void ShotReplay::TraceTheField(const GameManager& game) {
  if (!Trace::enabled()) return;
  auto place = [](std::string& out, const Object* o) {
    char text[64];
    // A missing object is written as zeros, so that later dominos keep their place in the list.
    const Vec3 p = o ? o->transform().position() : Vec3(0);
    std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f;", p.x, p.y, p.z);
    out += text;
  };
  std::string dominos, ball;
  for (const auto& d : game.dominoObject) place(dominos, d.Get());
  place(ball, game.tempBall.Get());
  Trace::Event("field", {{"dominos", dominos}, {"ball", ball}});
}

std::string ShotReplay::Summary() const {
  char line[256];
  std::snprintf(line, sizeof line, "shot %s level %d: %s, dominos %d/%d, dia %d, tickets %d, %.2f s",
                shot_.ToText().c_str(), level_, OutcomeName(outcome_), dominos_, dominosInLevel_, dia_,
                tickets_, endedAt_);
  return line;
}

}  // namespace cf
