#pragma once
// What the desktop adds around the game each frame, right after the input is read:
//   - the keys: Escape goes back (and asks before quitting from the lobby), R retries, N goes on to
//     the next level from the completion screen, M mutes music and sound (F11 and F12 are the
//     window's, in the frame loop);
//   - a refit whenever the screen's size or safe area changed (a resize, a full-screen switch): the
//     screens to the safe area, every camera's viewport to the standard shape, and the ball's screen
//     point that aiming measures from.
#include "engine/core/module.h"
#include "engine/core/ref.h"
#include "engine/render/screen.h"

namespace cf {

class UiManager;

class DesktopShell : public Module {
 public:
  void BeginFrame(Engine& engine) override;

  // Fits the game scene to the screen as it is now.
  static void Refit(Engine& engine);

 private:
  void ReadKeys(Engine& engine);

  // The game scene's screen manager and the screen it was last fitted to.
  Ref<UiManager> screens_;
  int fittedWidth_ = 0, fittedHeight_ = 0;
  Rect fittedSafeArea_;
};

}  // namespace cf
