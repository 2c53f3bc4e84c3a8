/*
 * Makes a record's rotation unit length before it is used as a turn.
 */
#include "game/record_settings.h"

#include <cmath>

namespace cf {

Quat RecordRotation(const Quat& q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Written as a negated comparison so that a NaN length also gives the identity.
  if (!(length > 1e-6f) || !std::isfinite(length)) return IdentityRotation();
  return Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

}  // namespace cf
