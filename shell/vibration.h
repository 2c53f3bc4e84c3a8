#pragma once
// The device vibration and the player's switch for it (vibrateEnable, stored in the save record).
//
// On the desktop a vibration rumbles a connected game controller for the asked time (the engine's
// ControllerRumble, in windowed runs); every vibration is also a "vibrate" line of the trace, with
// whether a controller felt it. While the switch is off nothing happens at all.
#include <functional>

namespace cf {

class Vibration {
 public:
  static inline bool vibrateEnable = true;
  static void Vibrate(long milliseconds);
  // The device's vibrator; tests put their own here to see the calls (it takes the rumble's place).
  static inline std::function<void(long milliseconds)> device;
};

}  // namespace cf
