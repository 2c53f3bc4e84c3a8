#pragma once
// The device vibration and the player's switch for it (vibrateEnable, stored in the save record).
//
// Not built yet: Vibrate does nothing so far.
namespace cf {

class Vibration {
 public:
  static inline bool vibrateEnable = true;
  static void Vibrate(long milliseconds);
};

}  // namespace cf
