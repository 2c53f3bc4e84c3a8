#include "app/desktop_shell.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/game_manager.h"
#include "game/resolution_controller.h"
#include "playfield/player_control.h"
#include "shell/ui_manager.h"

namespace cf {

void DesktopShell::BeginFrame(Engine& engine) {
  const Rect safe = Screen::safeArea();
  const bool changed =
      Screen::width() != fittedWidth_ || Screen::height() != fittedHeight_ || !(safe == fittedSafeArea_);
  if (!screens_) {
    // A game scene fits itself to the screen it starts on (its screen manager's start).
    screens_.Reset(engine.FindObjectOfType<UiManager>());
    if (!screens_) return ReadKeys(engine);
  } else if (changed) {
    Refit(engine);
  }
  fittedWidth_ = Screen::width();
  fittedHeight_ = Screen::height();
  fittedSafeArea_ = safe;
  ReadKeys(engine);
}

void DesktopShell::Refit(Engine& engine) {
  std::vector<UiManager*> screens;
  std::vector<ResolutionController*> fitters;
  for (Scene* scene : engine.LoadedScenes())
    for (auto& root : scene->roots()) {
      root->GetComponentsInChildren(screens, true);
      root->GetComponentsInChildren(fitters, true);
    }
  for (ResolutionController* fitter : fitters) fitter->Setting();
  for (UiManager* ui : screens) ui->FitToSafeArea();
  // Aiming measures the drag from the ball's start point on the screen, which the game reads once
  // per ball: a ball waiting in the lobby is placed again to read the new one.
  GameManager* game = engine.FindObjectOfType<GameManager>(true);
  Camera* camera = Camera::main();
  if (!game || !camera) return;
  const Vec3 point = camera->WorldToScreenPoint(game->PlayerStartPosition());
  if (point == game->cameraPos) return;
  game->cameraPos = point;
  auto* ball = game->tempBall ? game->tempBall->GetComponent<PlayerControl>() : nullptr;
  if (!game->gamePlayChk && ball && !ball->Launched()) game->ReSetting(1);
}

void DesktopShell::ReadKeys(Engine& engine) {
  Input* input = Input::Of(engine);
  if (!input) return;
  UiManager* ui = screens_.Get();
  if (input->keyDown(Key::Escape)) {
    // Without the game's screens (the bare engine's preview) Escape simply ends the run.
    if (ui)
      ui->GoBack();
    else
      engine.RequestQuit();
  }
  if (!ui) return;
  if (input->keyDown(Key::R)) ui->Retry();
  if (input->keyDown(Key::N)) ui->Next();
  if (input->keyDown(Key::M)) ui->MuteToggle();
}

}  // namespace cf
