#pragma once
// The desktop's stand-in for a phone's vibrator: a connected game controller rumbles, through SDL's
// game-controller rumble, for the asked number of milliseconds (SDL stops it when the time is up).
// Without a controller nothing is felt; the caller tells the trace either way.
#include <string>

#include "engine/core/module.h"

struct _SDL_GameController;

namespace cf {

struct DesktopCalls;

class Engine;

class ControllerRumble : public Module {
 public:
  // Opens SDL's game-controller subsystem (none without the desktop plug-in); controllers plugged
  // in later are found when asked.
  ControllerRumble();
  ~ControllerRumble() override;

  // The engine's rumble, or nullptr when the run has none (headless runs).
  static ControllerRumble* Of(Engine& engine);

  // Rumbles the first connected controller that can; false when none did.
  bool Rumble(long milliseconds);
  // The controller that rumbled last ("" before any did).
  const std::string& controllerName() const { return name_; }

 private:
  _SDL_GameController* Find();

  const DesktopCalls* desktop_;
  bool subsystem_ = false;
  _SDL_GameController* controller_ = nullptr;
  std::string name_;
};

}  // namespace cf
