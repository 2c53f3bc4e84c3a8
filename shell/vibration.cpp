/*
 * Sends a vibration request, while the switch is on, either to the installed callback or to the
 * controller.
 */
#include "shell/vibration.h"

#include "engine/core/engine.h"
#include "engine/platform/controller_rumble.h"
#include "game/trace.h"

namespace cf {

void Vibration::Vibrate(long milliseconds) {
  if (!vibrateEnable) return;
  // The early return skips the trace line as well as the rumble.
  if (device) {
    device(milliseconds);
    return;
  }
  // Stays false without a current engine or ControllerRumble; the event is still traced.
  bool felt = false;
  if (Engine* engine = Engine::Current())
    if (ControllerRumble* rumble = ControllerRumble::Of(*engine)) felt = rumble->Rumble(milliseconds);
  Trace::Event("vibrate", {{"ms", static_cast<int>(milliseconds)}, {"rumble", felt}});
}

}  // namespace cf
