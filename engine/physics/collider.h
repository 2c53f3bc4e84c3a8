#pragma once
// Shapes the physics world collides. A collider with no Rigidbody on its object or a parent is a
// static body; the world follows transform changes made by code to it (it then pushes dynamic
// bodies like a kinematic one). Sizes are in the object's local units and scaled by its lossy scale.
//
// Fields may be changed at any time; the world picks the change up at the next physics step.
// Switch a collider off with SetEnabled(false) (or by deactivating its object): it leaves the world.
// A trigger collides with nothing and reports OnTriggerEnter(Collider& other) to both sides, once
// each time the other collider enters it.
#include <cstddef>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cf {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct Body;
}

// Surface response. Two touching materials combine by their average.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0;
  bool operator==(const PhysicsMaterial&) const = default;
};

enum class ColliderShape { Box, Sphere, Capsule, Cylinder };

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  Vec3 center{0};
  // Used when the collider is static; a rigidbody's material wins over it for the body's colliders.
  PhysicsMaterial material;

  virtual ColliderShape shape() const = 0;

  // The Rigidbody on this object or the nearest parent that has one (active and enabled), or nullptr.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // The world's bookkeeping: registration order, fixed for the collider's life.
  uint64_t serial() const { return serial_; }

 protected:
  friend class PhysicsWorld;
  uint64_t serial_;
  bool registered_ = false;
  size_t worldSlot_ = 0;                  // its place in the world's list of colliders
  physics_detail::Body* body_ = nullptr;  // the body in the world it is part of
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1};
  ColliderShape shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape shape() const override { return ColliderShape::Sphere; }
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); height includes both caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  ColliderShape shape() const override { return ColliderShape::Capsule; }
};

// A cylinder along one local axis (0 = x, 1 = y, 2 = z).
class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;
  ColliderShape shape() const override { return ColliderShape::Cylinder; }
};

}  // namespace cf
