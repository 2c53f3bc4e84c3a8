/*
 * Converts between Euler angles in degrees and quaternions, and offers small vector helpers.
 */
#include "engine/core/math.h"

#include <cmath>

namespace cf {

Quat Euler(const Vec3& degrees) {
  Vec3 r = glm::radians(degrees);
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& q) {
  // Inverse of Euler(): y * x * z order.
  glm::mat3 m = glm::mat3_cast(q);
  // GLM indexes the column first: this is column 2, row 1, which holds -sin(x) for a y * x * z
  // rotation.
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin gives NaN.
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and y
    // takes the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return Vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 delta = target - current;
  float distance = glm::length(delta);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
  // The normal must have unit length: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
  return direction - 2.0f * glm::dot(direction, normal) * normal;
}

Vec3 Normalized(const Vec3& v) {
  float length = glm::length(v);
  if (length < 1e-5f) return Vec3(0);
  return v / length;
}

}  // namespace cf
