#include "shell/vibration.h"

namespace cf {

void Vibration::Vibrate(long milliseconds) {
  if (device) device(milliseconds);
}

}  // namespace cf
