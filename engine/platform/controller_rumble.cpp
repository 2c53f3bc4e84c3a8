#include "engine/platform/controller_rumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/engine.h"

namespace cf {

namespace {
// Both motors at full strength: a phone's vibrator has one strength.
constexpr Uint16 kStrength = 0xFFFF;
}  // namespace

ControllerRumble::ControllerRumble() {
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerRumble::~ControllerRumble() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

ControllerRumble* ControllerRumble::Of(Engine& engine) {
  return engine.GetModule<ControllerRumble>();
}

SDL_GameController* ControllerRumble::Find() {
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  // The list of controllers follows plugging in and out once SDL has looked at its devices.
  SDL_JoystickUpdate();
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* candidate = SDL_GameControllerOpen(i);
    if (candidate && SDL_GameControllerHasRumble(candidate)) {
      controller_ = candidate;
      const char* name = SDL_GameControllerName(candidate);
      name_ = name ? name : "game controller";
    } else if (candidate) {
      SDL_GameControllerClose(candidate);
    }
  }
  return controller_;
}

bool ControllerRumble::Rumble(long milliseconds) {
  if (!subsystem_ || milliseconds <= 0) return false;
  SDL_GameController* controller = Find();
  if (!controller) return false;
  const Uint32 duration = static_cast<Uint32>(std::min<long>(milliseconds, 0xFFFF));
  return SDL_GameControllerRumble(controller, kStrength, kStrength, duration) == 0;
}

}  // namespace cf
