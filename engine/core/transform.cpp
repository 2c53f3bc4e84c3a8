/*
 * Stores position, rotation and scale relative to the parent and works out world values on request
 * by walking up the parent chain. World setters convert to local values and go through the local
 * setters, which count the change in version_. Moving a parent therefore moves its children in the
 * world without changing their versions.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"

namespace cf {

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  ++version_;
}

void Transform::SetLocalRotation(const Quat& q) {
  // Kept at unit length so that rounding does not build up over repeated Rotate calls.
  localRotation_ = glm::normalize(q);
  ++version_;
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  ++version_;
}

Vec3 Transform::position() const {
  Object* parent = owner_.parent();
  return parent ? parent->transform().TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  Object* parent = owner_.parent();
  return parent ? parent->transform().rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  Object* parent = owner_.parent();
  return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
  Object* parent = owner_.parent();
  // This inverts the parent's matrix, so no scale in the parent chain may be zero.
  SetLocalPosition(parent ? parent->transform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
  Object* parent = owner_.parent();
  // The world rotation is parent * local, so the local one is inverse(parent) * world.
  SetLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& q) {
  SetPosition(world);
  SetRotation(q);
}

void Transform::Rotate(const Vec3& eulerDegrees) {
  SetLocalRotation(localRotation_ * Euler(eulerDegrees));
}

glm::mat4 Transform::LocalToWorld() const {
  // Read right to left: scale, rotate, then move. With scale 2, no rotation and position (1,0,0),
  // the local point (1,0,0) lands at (3,0,0) under the parent.
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  Object* parent = owner_.parent();
  return parent ? parent->transform().LocalToWorld() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * glm::vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1));
}

}  // namespace cf
