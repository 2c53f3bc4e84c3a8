#pragma once
// Where an object is: local position, rotation and scale under its parent, and the world view of them.
#include <cstdint>

#include "engine/core/math.h"

namespace cf {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);

  Vec3 position() const;
  Quat rotation() const;
  // The scale of the whole parent chain (ignores shear).
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& world, const Quat& rotation);

  // Turns by Euler angles in degrees, about the object's own axes.
  void Rotate(const Vec3& eulerDegrees);
  void Translate(const Vec3& worldOffset) { SetPosition(position() + worldOffset); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  glm::mat4 LocalToWorld() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;

  // Grows by one at every change of this transform made by code; lets the physics world notice
  // objects moved through their transform.
  uint64_t version() const { return version_; }

  Object& object() const { return owner_; }

 private:
  Object& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  uint64_t version_ = 0;
};

}  // namespace cf
