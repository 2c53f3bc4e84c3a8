#pragma once
// A body moved by the physics world. Its colliders are the ones on its object and on children that
// have no Rigidbody of their own. After each physics step the world writes a dynamic body's pose back
// to its transform; setting the transform from code teleports the body.
//
// Fields may be set before activation or at any time; the world picks them up at the next step.
// The body's weight sits at the centre of its colliders. A rigidbody whose colliders are all
// triggers is not simulated: its triggers follow its transform.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace cf {

enum class ForceMode {
  Force,           // continuous: acts during exactly one physics step, Δv = F·step/mass
  Impulse,         // Δv = J/mass at once
  VelocityChange,  // Δv at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  enum Constraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
  };

  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;
  // Linear drag: each step the velocity is divided by (1 + drag·step). Angular drag likewise.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  PhysicsMaterial material;

  // A kinematic body is moved only by code (through its transform); it pushes dynamic bodies.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  Vec3 velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(Vec3 angularVelocity);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // World axes; continuous like ForceMode::Force.
  void AddTorque(Vec3 torque);
  void AddRelativeTorque(Vec3 torque);

  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t constraints);

  // The body is in the physics world (its object active, the component enabled, with a collider).
  bool isInWorld() const { return body_ != nullptr; }
  // The body has gone to sleep after resting for a while.
  bool isSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class ConstantForce;
  bool kinematic_ = false;
  uint32_t constraints_ = None;
  // Kept while the body is out of the world, handed over when it enters.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  // Forces and torques waiting for the next step (world axes).
  Vec3 pendingForce_{0};
  Vec3 pendingTorque_{0};
  physics_detail::Body* body_ = nullptr;
  bool registered_ = false;  // in the world's list of rigidbodies, at worldSlot_
  size_t worldSlot_ = 0;
  uint64_t serial_;
};

}  // namespace cf
