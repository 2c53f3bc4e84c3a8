#pragma once
// The device vibration and the player's switch for it (vibrateEnable, stored in the save record).
//
// Not built yet: Vibrate does nothing so far.
#include <functional>

namespace cf {

class Vibration {
 public:
  static inline bool vibrateEnable = true;
  static void Vibrate(long milliseconds);
  // The device's vibrator; tests and headless runs put their own here to see the calls.
  static inline std::function<void(long milliseconds)> device;
};

}  // namespace cf
