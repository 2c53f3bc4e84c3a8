#pragma once
// What a contact callback receives.
//
// OnCollisionEnter(const Collision&) reaches every component of both objects once, in the physics
// step in which the two colliders start touching (not again while they stay in touch). The
// receiving object is the collider's own object and, when the collider belongs to a rigidbody on a
// parent, that rigidbody's object too. OnTriggerEnter(Collider& other) likewise reaches both sides
// once per entry (a pair is "in" while its shapes overlap).
//
// Events are gathered during the step and delivered after it, once poses are written back, to every
// component of an active receiving object (disabled components too, as with other engines). A
// callback may destroy or deactivate objects, or switch colliders off: later deliveries skip
// receivers and colliders that are gone or inactive by then.
//
// Normals: for the receiver, contacts[i].normal points from the other body towards the receiver,
// i.e. away from the surface the receiver hit. Reflect(incoming, normal) gives the bounce.
#include <vector>

#include "engine/core/math.h"

namespace cf {

class Object;
class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0};   // world position, halfway between the two surfaces
  Vec3 normal{0};  // unit, from the other body towards the receiver
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;  // negative while the bodies overlap
};

struct Collision {
  // The other side: its rigidbody's object when it has one, else the collider's object.
  Object* gameObject = nullptr;
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other rigidbody, nullptr for a static collider
  std::vector<ContactPoint> contacts;
  // The other body's velocity minus the receiver's, both as they were when the step began.
  Vec3 relativeVelocity{0};
};

}  // namespace cf
