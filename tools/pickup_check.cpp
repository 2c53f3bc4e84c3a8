/*
 * Checks the pickups of a built level where they stand and words the faults as text lines. The
 * solid colliders of dominos and obstacles are turned into separate Bullet bodies once; then a
 * pickup's box is tested against the field's bounds and against those bodies pair by pair. Shapes
 * and bodies are made here from the collider settings and the transforms, and are freed on return.
 * A pickup can earn several lines, one for its place on the field and one for each body it meets.
 */
#include "tools/pickup_check.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/field.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/project_names.h"
#include "tools/place_text.h"

namespace cf {

namespace {

// A trigger takes whatever touches it, and a domino settles a little at the start: a pickup needs
// this much room around it.
constexpr float kClearance = 0.01f;

btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}

// A Bullet shape of the collider's size at its object's scale (the same shapes the physics
// world makes).
std::unique_ptr<btCollisionShape> ShapeOf(const Collider& c, Vec3 scale) {
  // A mirrored object has a negative scale, and the sizes below must come out positive.
  scale = glm::abs(scale);
  switch (c.shape()) {
    case ColliderShape::Box: {
      auto& box = static_cast<const BoxCollider&>(c);
      // Bullet takes half extents. The lower limit of 1e-4 keeps a box with a zero side from
      // becoming a shape without thickness.
      return std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(box.size) * scale * 0.5f, Vec3(1e-4f))));
    }
    case ColliderShape::Sphere: {
      auto& sphere = static_cast<const SphereCollider&>(c);
      return std::make_unique<btSphereShape>(std::abs(sphere.radius) * std::max({scale.x, scale.y, scale.z}));
    }
    case ColliderShape::Capsule: {
      auto& capsule = static_cast<const CapsuleCollider&>(c);
      const int axis = std::clamp(capsule.direction, 0, 2);
      const float r = std::abs(capsule.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      // The height includes the round ends, while Bullet wants the straight part alone: height 2
      // and radius 0.5 at scale 1 leave 1. A height under twice the radius gives 0, which is a
      // sphere.
      const float cyl = std::max(std::abs(capsule.height) * scale[axis] - 2 * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ColliderShape::Cylinder: {
      auto& cylinder = static_cast<const CylinderCollider&>(c);
      const int axis = std::clamp(cylinder.direction, 0, 2);
      const float r = std::abs(cylinder.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float h = std::max(std::abs(cylinder.height) * scale[axis], 1e-4f);
      if (axis == 0) return std::make_unique<btCylinderShapeX>(btVector3(h * 0.5f, r, r));
      if (axis == 2) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h * 0.5f));
      return std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r));
    }
  }
  return nullptr;
}

// A collider placed where it stands now.
struct Placed {
  Object* object = nullptr;
  // The body keeps a plain pointer to the shape. Both live on the heap, so moving a Placed leaves
  // that pointer good, and the member order destroys the body before its shape.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> body;
};

Placed PlaceCollider(const Collider& c) {
  Placed p;
  p.object = &c.object();
  const Transform& t = c.object().transform();
  const Vec3 scale = t.lossyScale();
  p.shape = ShapeOf(c, scale);
  p.body = std::make_unique<btCollisionObject>();
  p.body->setCollisionShape(p.shape.get());
  const Quat q = t.rotation();
  // The offset is scaled with its sign and then turned, so a mirrored object carries its collider
  // to the other side.
  const Vec3 centre = t.position() + q * (c.center * scale);
  p.body->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(centre)));
  return p;
}

std::vector<Placed> CollidersTagged(Engine& engine, const char* tag, bool triggers) {
  std::vector<Placed> out;
  for (Object* o : engine.FindAllWithTag(tag)) {
    if (!o->activeInHierarchy()) continue;
    for (Collider* c : o->GetComponents<Collider>())
      if (c->enabled() && c->isTrigger == triggers) out.push_back(PlaceCollider(*c));
  }
  return out;
}

struct Overlap : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // The distance is negative where the shapes sink into one another, so this takes overlaps as
    // well as reported gaps under kClearance.
    if (point.getDistance() < kClearance) hit = true;
    return 0;
  }
};

// What is wrong with a pickup's place on the field, or an empty text.
std::string FieldFault(Vec3 p, Vec3 half) {
  using namespace field;
  // The half extents count along the world axes, and reaching exactly to the fence still passes.
  // The first fault found is the one returned.
  if (std::abs(p.x) + half.x > kFieldHalfWidth || std::abs(p.z) + half.z > kFieldHalfDepth) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "outside the field (inside the fences: x from %g to %g, z from %g to %g)",
                  -kFieldHalfWidth, kFieldHalfWidth, -kFieldHalfDepth, kFieldHalfDepth);
    return buf;
  }
  if (p.y < kFloorTop) return "its centre is below the floor top (y 0.5)";
  // The pickup's lower edge has to be under the top of a ball that rests on the floor.
  if (p.y - half.y >= kFloorTop + 2 * kBallRadius) return "too high for the ball to pass through it";
  return {};
}

}  // namespace

std::vector<std::string> PickupPlacementFaults(Engine& engine) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  // No body is added to this world; it serves contactPairTest alone. It holds pointers to the
  // three objects above, so it has to be declared after them.
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);

  std::vector<Placed> blockers = CollidersTagged(engine, tags::kDomino, false);
  for (Placed& p : CollidersTagged(engine, tags::kObstacle, false)) blockers.push_back(std::move(p));

  std::vector<std::string> faults;
  for (const char* tag : {tags::kDia, tags::kTicket}) {
    for (Object* pickup : engine.FindAllWithTag(tag)) {
      if (!pickup->activeInHierarchy()) continue;
      auto* trigger = pickup->GetComponent<BoxCollider>();
      const Vec3 at = pickup->transform().position();
      const std::string who = pickup->name + " at " + PlaceText(at) + ": ";
      if (!trigger) {
        faults.push_back(who + "has no trigger and can never be taken");
        continue;
      }
      const Vec3 half = glm::abs(trigger->size * pickup->transform().lossyScale()) * 0.5f;
      if (std::string f = FieldFault(at + trigger->center, half); !f.empty()) faults.push_back(who + f);
      Placed self = PlaceCollider(*trigger);
      for (const Placed& b : blockers) {
        // A new one for each blocker, since hit is not reset once it is true.
        Overlap overlap;
        world.contactPairTest(self.body.get(), b.body.get(), overlap);
        if (!overlap.hit) continue;
        const bool domino = b.object->tag == tags::kDomino;
        faults.push_back(who + "overlaps or touches " + (domino ? "domino " : "obstacle ") + b.object->name +
                         " at " + PlaceText(b.object->transform().position()) +
                         (domino ? " (the domino takes it before the shot)" : " (it can never be reached)"));
      }
    }
  }
  return faults;
}

}  // namespace cf
