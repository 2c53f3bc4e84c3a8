#pragma once
// The physics world (Bullet): one per engine, added with engine.AddModule<PhysicsWorld>(). Each
// FixedStep (0.02 s) it takes in the bodies and colliders that were enabled or changed, moves
// static and kinematic bodies that code moved, steps once, writes dynamic bodies' poses back to
// their transforms and then delivers the contacts and trigger entries found in that step.
//
// Bodies enter the world in a fixed order and each scene gets a fresh Bullet world, so the same
// scene and inputs give bit-identical results. Which layers collide comes from engine.layers():
// an object's layer may change at any time; a change of the table itself applies to pairs of bodies
// that meet after it (set the table up before building the scene).
//
// A dynamic body at rest (slower than 0.1 m/s and 0.1 rad/s for 0.4 s) sleeps: it is neither moved
// nor tested until something awake touches it, code moves or pushes it, its gravity is switched on,
// an axis of it is let go, or what it rests on leaves the world.
//
// Touching materials combine by the average of their friction and of their bounciness (Bullet's
// combine callbacks are process-wide; every world sets the same ones).
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/module.h"

namespace cf {

class Engine;
class Object;
class Collider;
class Rigidbody;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};  // the surface normal at the hit, facing the ray
  float distance = 0;
  Collider* collider = nullptr;
  Object* object = nullptr;  // the collider's object
};

class PhysicsWorld : public Module {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The engine's physics world, or nullptr when none was added.
  static PhysicsWorld* Of(Engine& engine);

  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);

  // The nearest non-trigger collider on a layer in layerMask along the ray within maxDistance.
  // direction need not be unit length.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    uint32_t layerMask = 0xffffffffu);

  // Number of Bullet collision objects in the world (bodies and triggers).
  int objectCount() const;
  // Physics steps taken so far.
  uint64_t stepCount() const;

  void FixedStep(Engine& engine, float step) override;
  void SceneUnloading(Engine& engine) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cf
