/*
 * Drives the rumble of one game controller through the desktop call table. The constructor starts
 * SDL's controller subsystem, Rumble asks Find for a usable controller, and Find keeps it open
 * between calls for as long as it stays attached.
 */
#include "engine/platform/controller_rumble.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/desktop.h"

namespace cf {

namespace {
// Both motors at full strength: a phone's vibrator has one strength.
constexpr Uint16 kStrength = 0xFFFF;
}  // namespace

ControllerRumble::ControllerRumble() : desktop_(Desktop()) {
  // True only with a loaded call table, so later uses of desktop_ rest on this flag.
  subsystem_ = desktop_ && desktop_->InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerRumble::~ControllerRumble() {
  // Closed before the subsystem it belongs to is shut down.
  if (controller_) desktop_->GameControllerClose(controller_);
  if (subsystem_) desktop_->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

ControllerRumble* ControllerRumble::Of(Engine& engine) {
  return engine.GetModule<ControllerRumble>();
}

SDL_GameController* ControllerRumble::Find() {
  if (controller_ && desktop_->GameControllerGetAttached(controller_)) return controller_;
  if (controller_) desktop_->GameControllerClose(controller_);
  controller_ = nullptr;
  // The list of controllers follows plugging in and out once SDL has looked at its devices.
  desktop_->JoystickUpdate();
  for (int i = 0; i < desktop_->NumJoysticks() && !controller_; ++i) {
    if (!desktop_->IsGameController(i)) continue;
    SDL_GameController* candidate = desktop_->GameControllerOpen(i);
    if (candidate && desktop_->GameControllerHasRumble(candidate)) {
      controller_ = candidate;
      const char* name = desktop_->GameControllerName(candidate);
      name_ = name ? name : "game controller";
    } else if (candidate) {
      // Opened only to ask about rumble, so it is closed before the next one is tried.
      desktop_->GameControllerClose(candidate);
    }
  }
  return controller_;
}

bool ControllerRumble::Rumble(long milliseconds) {
  if (!subsystem_ || milliseconds <= 0) return false;
  SDL_GameController* controller = Find();
  if (!controller) return false;
  // Capped before the cast: 70000 becomes 65535 ms, and a huge value cannot wrap to a short one.
  const Uint32 duration = static_cast<Uint32>(std::min<long>(milliseconds, 0xFFFF));
  return desktop_->GameControllerRumble(controller, kStrength, kStrength, duration) == 0;
}

}  // namespace cf
