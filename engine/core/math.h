#pragma once
// Vector and rotation types of the engine, on GLM, with the few helpers game code uses.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};

// The identity rotation (0, 0, 0, 1) in x, y, z, w order.
inline Quat IdentityRotation() {
  return Quat(1, 0, 0, 0);
}

// Builds a rotation from x, y, z, w in that order (GLM's constructor takes w first).
inline Quat QuatXYZW(float x, float y, float z, float w) {
  return Quat(w, x, y, z);
}

// Euler angles in degrees, applied around z, then x, then y, as level designers expect.
Quat Euler(const Vec3& degrees);
Vec3 EulerAngles(const Quat& rotation);

// Moves current towards target by at most maxDistance, never past it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);

// Reflects a direction off a surface with the given normal.
Vec3 Reflect(const Vec3& direction, const Vec3& normal);

// The unit vector of v, or zero when v is too short to have a direction.
Vec3 Normalized(const Vec3& v);

}  // namespace cf
