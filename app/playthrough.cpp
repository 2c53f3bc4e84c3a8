/*
 * Plays a range of levels with scripted finger gestures, as a state machine driven from LateFrame.
 * Before acting on the current step, LateFrame gives up if the step has lasted too long, lets a
 * running gesture finish and deals with whatever covers the field. Go enters a step and notes the
 * time and the number of field builds; a level listener keeps that number current, so a step can
 * tell a rebuilt field from the old one. A level's text gathers in line_ until Finish hands it
 * out, and Fail does the same and ends the sitting.
 */
#include "app/playthrough.h"

#include <cstdio>

#include "economy/admob.h"
#include "economy/daily_bonus_manager.h"
#include "economy/ticket_event_manager.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/ads.h"
#include "engine/render/screen.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_system.h"
#include "game/game_manager.h"
#include "game/level_events.h"
#include "playfield/player_control.h"
#include "shell/ui_manager.h"

namespace cf {

namespace {

// How long one step may take before the sitting is given up (seconds of game time): a play ends
// within seconds, an ad within its own time limit.
constexpr double kStepLimit = 40;
// The weak shot straight back into the near fence, as a share of the screen's width: about a
// third of full strength, which the fence takes and sends a few metres at most.
constexpr float kLosingDragShare = 0.07f;
constexpr double kFrame = 1.0 / 60;

// A null object counts as hidden, so the result of a failed lookup can be passed straight in.
bool Shown(const Object* o) {
  return o && o->activeInHierarchy();
}

// Passes a null parent through as null, so lookups can be nested; Tap then answers false for the
// missing control.
Object* Child(Object* parent, size_t index) {
  return parent ? parent->GetChild(index) : nullptr;
}

}  // namespace

Playthrough::Playthrough(int from, int to, std::vector<KnownShot> shots)
    : from_(from), to_(to), shots_(std::move(shots)) {}

Playthrough::~Playthrough() = default;

// Callers queue the tap first and then call this in the same frame, before the tap has been
// played. A rebuild caused by that tap therefore still counts as new for the step entered here.
void Playthrough::Go(Engine& engine, Step step) {
  step_ = step;
  stepSince_ = engine.time().time;
  buildsAtStep_ = builds_->count;
  skipAsked_ = false;
}

// True means that the gesture was queued, not that the control has reacted. False means there is
// no point at which the control can be tapped, and nothing was queued.
bool Playthrough::Tap(Engine& engine, Object* control) {
  UiSystem* ui = UiSystem::Of(engine);
  Input* input = Input::Of(engine);
  const std::optional<Vec2> at = ui && control ? ui->TapPoint(engine, *control) : std::nullopt;
  if (!at || !input) return false;
  ScriptedPointer& finger = input->script();
  finger.PressAt(engine.time().time, *at);
  finger.Hold(1);
  finger.Release();
  return true;
}

// Needs an Input module in the engine; LateFrame has checked for one before it gets here.
void Playthrough::Drag(Engine& engine, Vec2 from, Vec2 to) {
  ScriptedPointer& finger = Input::Of(engine)->script();
  finger.PressAt(engine.time().time, from);
  finger.MoveTo(to, 8);
  finger.Hold(2);
  finger.Release();
}

// line_ is empty when the level's line is already out, as when NEXT cannot be pressed after level
// 7: a second line then starts with "after level 7:".
void Playthrough::Fail(Engine& engine, const std::string& why) {
  ++failures_;
  if (line_.empty()) line_ = "after level " + std::to_string(level_) + ":";
  Finish(engine, why + "; the sitting stops here");
  step_ = Step::Done;
}

void Playthrough::Finish(Engine&, const std::string& outcome) {
  const std::string line = line_ + " " + outcome;
  lines_.push_back(line);
  if (onLine) onLine(line);
  line_.clear();
}

// The field takes a shot when the lobby is up, neither end screen is, and the ball's control is
// enabled and has not launched yet.
bool Playthrough::FieldWaiting(GameManager& game) const {
  GameScreens* ui = game.uiManager.Get();
  Object* ball = game.tempBall.Get();
  const PlayerControl* control = ball ? ball->GetComponent<PlayerControl>() : nullptr;
  return ui && Shown(ui->lobbyUi.Get()) && !Shown(ui->gameOverUi.Get()) && !Shown(ui->gameCompleteUi.Get()) &&
         control && control->isActiveAndEnabled() && !control->Launched();
}

// Handles one cover per call. The answer is true even when the tap could not be made, so the next
// frame tries again; the step's clock keeps running meanwhile, and a cover that never goes away
// ends in the time limit.
bool Playthrough::ClearTheWay(Engine& engine, GameManager& game) {
  // A full-screen ad closes by itself; its cover goes with it.
  if (const ads::AdSdk* sdk = ads::AdSdk::Installed(engine); sdk && sdk->FullScreenAdShowing()) return true;
  Admob* admob = engine.FindObjectOfType<Admob>();
  if (admob && Shown(admob->screenImage.Get())) return true;
  if (admob && Shown(admob->rewardedUi.Get())) {
    Tap(engine, Child(admob->rewardedUi.Get(), 4));
    return true;
  }
  GameScreens* ui = game.uiManager.Get();
  if (game.DailyBonusManager && game.DailyBonusManager->object().activeSelf()) {
    Object& bonus = game.DailyBonusManager->object();
    if (Shown(Child(&bonus, 1))) {
      Tap(engine, Child(Child(&bonus, 1), 3));
      return true;
    }
    if (Shown(Child(&bonus, 0))) {
      Tap(engine, Child(Child(&bonus, 0), 4));
      return true;
    }
    // The bonus object is active but neither panel is up: wait, with nothing to press.
    return true;
  }
  if (ui && Shown(ui->ratePopUi.Get())) {
    Tap(engine, ui->ratePopUi->FindChild("LaterButton"));
    return true;
  }
  if (game.ticketEvent && game.ticketEvent->activeSelf()) {
    auto* board = game.ticketEvent->GetComponent<TicketEventManager>();
    Object* tickets = board ? board->buttonRoot.Get() : nullptr;
    // Presses the first ticket that takes a tap, one per gesture. When none does, the press goes
    // to ticketFixUi instead.
    for (size_t i = 0; tickets && i < tickets->childCount(); ++i)
      if (Tap(engine, tickets->GetChild(i))) return true;
    if (board) Tap(engine, Child(board->ticketFixUi.Get(), 9));
    return true;
  }
  return false;
}

void Playthrough::LateFrame(Engine& engine) {
  if (step_ == Step::Done) return;
  GameManager* game = GameManager::_instance.Get();
  Input* input = Input::Of(engine);
  // Until the game, its ball and its screens exist nothing is started, so loading time does not
  // count against the step limit.
  if (!game || !game->tempBall || !input || !game->uiManager) return;
  std::shared_ptr<Builds> builds = builds_;
  // Subscribes once per engine. The listener holds the counter weakly, so a level built after this
  // module is gone changes nothing here.
  if (listening_ != &engine) {
    listening_ = &engine;
    Engine* e = &engine;
    std::weak_ptr<Builds> weak = builds;
    AddLevelListener(engine, [weak, e](const LevelBuilt&) {
      if (auto b = weak.lock()) {
        ++b->count;
        b->at = e->time().time;
      }
    });
    // The start sequence built the first level in this frame.
    builds->at = engine.time().time;
    Go(engine, Step::Begin);
  }
  const double now = engine.time().time;
  // A step entered at 100 s fails in the first frame past 140 s, even if a gesture or an ad is
  // still running.
  if (now - stepSince_ > kStepLimit) {
    // Indexed by the value of Step, so the texts must keep the order of that enum.
    static const char* const kSteps[] = {
        "starting the level",  "the weak shot", "waiting for the loss", "the known shot",
        "waiting for the win", "restarting",    "skipping the level",   "done"};
    Fail(engine, "stuck for " + std::to_string(static_cast<int>(kStepLimit)) + " s at " +
                     kSteps[static_cast<int>(step_)]);
    return;
  }
  // A gesture is still being played.
  if (!input->script().finished()) return;
  if (ClearTheWay(engine, *game)) return;

  GameScreens& ui = *game->uiManager;
  const bool newBuild = builds->count > buildsAtStep_;
  // Reads the game's counters at the moment of the call, so it has to run before a press changes
  // them. Gives for instance "complete, dominos 70/70, dia 3, tickets 1".
  auto result = [&](const char* outcome) {
    char text[160];
    std::snprintf(text, sizeof text, "%s, dominos %d/%d, dia %d, tickets %d", outcome,
                  game->playCompleteCount, static_cast<int>(game->dominoObject.size()), game->gameDiaCount,
                  game->tempClaimTicket);
    return std::string(text);
  };

  switch (step_) {
    // The level number comes from the game, not from a count kept here. A number outside from_ to
    // to_ ends the sitting without counting a failure: with 3 to 5, reaching level 6 is the normal
    // end.
    case Step::Begin: {
      level_ = game->saveLevel;
      if (level_ > to_ || level_ < from_) {
        step_ = Step::Done;
        return;
      }
      line_ = "level " + std::to_string(level_) + ":";
      retried_ = false;
      Go(engine, Step::LosingShot);
      return;
    }
    case Step::LosingShot: {
      if (!FieldWaiting(*game)) return;
      // Dominos that fell on their own are counted as a failure, but the level is still played.
      if (game->playCompleteCount != 0) {
        ++failures_;
        line_ += " " + result("FAULT: dominos fell before the shot") + ";";
      }
      const Vec2 ball(game->cameraPos);
      // On a screen 540 pixels wide the drag is 0.07 * 540 = 37.8 pixels.
      Drag(engine, ball, ball + Vec2(0, kLosingDragShare * static_cast<float>(Screen::width())));
      Go(engine, Step::WaitForLoss);
      return;
    }
    case Step::WaitForLoss: {
      if (Shown(ui.gameOverUi.Get())) {
        line_ += " " + result("lost on purpose") + ", REPLAY;";
        if (!Tap(engine, Child(ui.gameOverUi.Get(), 2))) return Fail(engine, "REPLAY cannot be pressed");
        retried_ = true;
        Go(engine, Step::KnownShot);
      } else if (Shown(ui.gameCompleteUi.Get())) {
        // The weak shot won: nothing to replay; the level is done.
        line_ += " " + result("the weak shot won") + ";";
        // The line goes out before the tap, so a NEXT that cannot be pressed is reported on a line
        // of its own.
        Finish(engine, "NEXT");
        if (!Tap(engine, Child(ui.gameCompleteUi.Get(), 2))) return Fail(engine, "NEXT cannot be pressed");
        Go(engine, Step::Begin);
      }
      return;
    }
    case Step::KnownShot: {
      // Waiting for the rebuild also makes builds->at the time of the new field, from which the
      // shot's moment is measured below.
      if (!newBuild && retried_) return;  // the replay has not rebuilt the field yet
      const std::optional<Shot> shot = KnownShotFor(shots_, level_);
      if (!shot) {
        line_ += " no known shot, SKIP;";
        Go(engine, Step::Skip);
        return;
      }
      if (!FieldWaiting(*game)) return;
      if (game->playCompleteCount != 0) {
        ++failures_;
        line_ += " " + result("FAULT: dominos fell before the shot") + ";";
      }
      // The finger presses at the shot's moment after the build, as in a run of that one shot.
      const double pressAt = builds->at + kFrame + shot->pressAt;
      // With a build at 12 s and a shot at 0.5 s, pressAt is about 12.517 and the shot is late
      // after 12.525. The press is asked for at 12.5125, a quarter of a frame early, so a frame
      // time that falls short of pressAt by a rounding error still reaches it.
      if (now > pressAt + kFrame / 2) {
        // Something covered the field at the moment (a full-screen ad after REPLAY): start the
        // play again with the game screen's RETRY.
        line_ += " late for the shot's moment, RETRY;";
        Go(engine, Step::Restart);
        return;
      }
      const Vec2 ball(game->cameraPos);
      ScriptedPointer& finger = input->script();
      finger.PressAt(pressAt - kFrame / 4, ball);
      finger.MoveTo(ball + shot->drag, 8);
      finger.Hold(2);
      finger.Release();
      line_ += " shot " + shot->ToText() + ":";
      Go(engine, Step::WaitForWin);
      return;
    }
    case Step::WaitForWin: {
      if (Shown(ui.gameCompleteUi.Get())) {
        Finish(engine, result("complete") + ", NEXT");
        if (!Tap(engine, Child(ui.gameCompleteUi.Get(), 2))) return Fail(engine, "NEXT cannot be pressed");
        Go(engine, Step::Begin);
      } else if (Shown(ui.gameOverUi.Get())) {
        ++failures_;
        line_ += " " + result("GAME OVER: the known shot lost") + ", SKIP;";
        Go(engine, Step::Skip);
      }
      return;
    }
    case Step::Restart: {
      // Takes two rounds when RETRY is hidden: the tap below brings it up, the step stays the
      // same, and a later frame finds the button here.
      if (Object* retry = Child(ui.gameUi.Get(), 0); Shown(retry)) {
        if (!Tap(engine, retry)) return Fail(engine, "RETRY cannot be pressed");
        retried_ = true;
        Go(engine, Step::KnownShot);
        return;
      }
      // A tap on the field shows the game screen with its RETRY.
      if (!FieldWaiting(*game)) return;
      ScriptedPointer& finger = input->script();
      const Vec2 ball(game->cameraPos);
      finger.PressAt(now, ball);
      finger.Hold(1);
      finger.Release();
      return;
    }
    case Step::Skip: {
      // Both conditions are needed: REPLAY below also rebuilds the field, but for the same level,
      // and a changed saveLevel alone does not show that the new field is there.
      if (newBuild && game->saveLevel != level_) {
        Finish(engine, "skipped");
        Go(engine, Step::Begin);
        return;
      }
      if (Shown(ui.gameOverUi.Get())) {
        // The game-over screen covers SKIP: back to the lobby first.
        if (!Tap(engine, Child(ui.gameOverUi.Get(), 2))) return Fail(engine, "REPLAY cannot be pressed");
        return;
      }
      // skipAsked_ keeps SKIP from being pressed again while its ad and the next build are still
      // to come.
      if (skipAsked_ || !FieldWaiting(*game)) return;
      if (!Tap(engine, Child(ui.publicUi.Get(), 3))) return Fail(engine, "SKIP cannot be pressed");
      skipAsked_ = true;
      return;
    }
    case Step::Done:
      return;
  }
}

}  // namespace cf
