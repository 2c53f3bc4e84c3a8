#include "shell/vibration.h"

namespace cf {

void Vibration::Vibrate(long /*milliseconds*/) {}

}  // namespace cf
