#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"

namespace cf {

namespace {

// Serial numbers give every collider and rigidbody a fixed place in the world's order.
std::atomic<uint64_t> nextSerial{1};

// A contact point closer than this counts as touching; a pair stays in touch until Bullet drops its
// last point (beyond its breaking distance), so resting bodies do not report a new contact each time
// they jitter.
constexpr float kTouchDistance = 0.001f;

// A body at rest sleeps the way bodies do on a phone's physics engine: slower than 0.1 m/s and
// 0.1 rad/s for 0.4 s, it drops out of the simulation until something awake touches it, code moves
// or pushes it, or its gravity or constraints change. A standing row of dominos then costs nothing
// until the chain reaches it. (Bullet's own defaults, 0.8 m/s and 1 rad/s for 2 s, keep a level's
// standing dominos awake through most of a play.)
constexpr btScalar kSleepSpeed = 0.1f;
constexpr btScalar kSleepTurnSpeed = 0.1f;
constexpr btScalar kSleepAfter = 0.4f;

btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
Quat FromBt(const btQuaternion& q) {
  return QuatXYZW(q.x(), q.y(), q.z(), q.w());
}

// Grows whenever the transform of the object or any of its parents is changed by code.
uint64_t ChainVersion(const Object* o) {
  uint64_t v = 0;
  for (; o; o = o->parent()) v += o->transform().version() + 1;
  return v;
}

btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Velocity kept per step under linear drag d: v / (1 + d·step); Bullet damps by (1 - k)^step.
btScalar DampingFor(float drag, float step) {
  if (drag <= 0) return 0;
  return btScalar(1.0 - std::pow(1.0 + double(drag) * step, -1.0 / step));
}

// What a collider contributes to its body's shape; compared each step to notice changes.
struct ShapeKey {
  ColliderShape shape = ColliderShape::Box;
  Vec3 dims{0};
  Vec3 center{0};
  bool trigger = false;
  bool operator==(const ShapeKey&) const = default;
};

ShapeKey KeyOf(const Collider& c) {
  ShapeKey k;
  k.shape = c.shape();
  k.center = c.center;
  k.trigger = c.isTrigger;
  switch (k.shape) {
    case ColliderShape::Box:
      k.dims = static_cast<const BoxCollider&>(c).size;
      break;
    case ColliderShape::Sphere:
      k.dims = Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
      break;
    case ColliderShape::Capsule: {
      auto& cc = static_cast<const CapsuleCollider&>(c);
      k.dims = Vec3(cc.radius, cc.height, float(cc.direction));
      break;
    }
    case ColliderShape::Cylinder: {
      auto& cc = static_cast<const CylinderCollider&>(c);
      k.dims = Vec3(cc.radius, cc.height, float(cc.direction));
      break;
    }
  }
  return k;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k, Vec3 scale) {
  scale = glm::abs(scale);
  switch (k.shape) {
    case ColliderShape::Box: {
      Vec3 half = glm::max(glm::abs(k.dims) * scale * 0.5f, Vec3(1e-4f));
      return std::make_unique<btBoxShape>(ToBt(half));
    }
    case ColliderShape::Sphere: {
      float r = std::max(std::abs(k.dims.x) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule:
    case ColliderShape::Cylinder: {
      int axis = std::clamp(int(k.dims.z), 0, 2);
      float along = scale[axis];
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = std::max(std::abs(k.dims.x) * across, 1e-4f);
      float h = std::abs(k.dims.y) * along;
      if (k.shape == ColliderShape::Capsule) {
        float cyl = std::max(h - 2 * r, 0.0f);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
      }
      h = std::max(h, 1e-4f);
      if (axis == 0) return std::make_unique<btCylinderShapeX>(btVector3(h * 0.5f, r, r));
      if (axis == 2) return std::make_unique<btCylinderShapeZ>(btVector3(r, r, h * 0.5f));
      return std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r));
    }
  }
  return nullptr;
}

// Frozen axes keep no velocity: Bullet would otherwise carry a velocity set by code past the freeze.
Vec3 MaskLinear(Vec3 v, uint32_t c) {
  return Vec3(c & Rigidbody::FreezePositionX ? 0 : v.x, c & Rigidbody::FreezePositionY ? 0 : v.y,
              c & Rigidbody::FreezePositionZ ? 0 : v.z);
}
Vec3 MaskAngular(Vec3 w, uint32_t c) {
  return Vec3(c & Rigidbody::FreezeRotationX ? 0 : w.x, c & Rigidbody::FreezeRotationY ? 0 : w.y,
              c & Rigidbody::FreezeRotationZ ? 0 : w.z);
}

}  // namespace

namespace physics_detail {

// One Bullet object: a rigidbody's solid colliders, a static object's solid colliders, or a single
// trigger collider.
struct Body {
  Object* owner = nullptr;  // the object whose pose the body carries
  Rigidbody* rb = nullptr;  // the rigidbody (also for a trigger that belongs to one)
  bool trigger = false;     // a trigger collider's own object
  std::vector<Collider*> colliders;
  std::vector<ShapeKey> keys;
  std::vector<Vec3> scales;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // leaf shapes, then the compound if any
  btCollisionShape* shape = nullptr;
  btTransform offset = btTransform::getIdentity();  // body pose relative to the owner's pose
  std::unique_ptr<btRigidBody> body;
  uint64_t version = 0;  // chain versions of owner and colliders when last in line with the body
  int layer = 0;
  bool dynamic = false;
  bool kinematic = false;  // moved by code (a kinematic rigidbody or a static collider that moved)
  // Rigidbody settings as last given to Bullet.
  float mass = -1, drag = -1, angularDrag = -1;
  bool useGravity = true;
  uint32_t constraints = 0xffffffffu;
  PhysicsMaterial material{-1, -1};
  Vec3 preVelocity{0};
  bool compound = false;
  btVector3 inertiaPerMass{0, 0, 0};  // a compound's principal inertia for a mass of 1

  btVector3 Inertia(float m) const {
    if (compound) return inertiaPerMass * m;
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(m, inertia);
    return inertia;
  }
  // One of its colliders or its rigidbody went away: the body has left the world and waits to be
  // dropped; its pointers are not to be followed.
  bool stale = false;
  size_t order = 0;  // its place in the world's list of bodies

  Collider* ColliderAt(int index) const {
    if (colliders.size() == 1) return colliders[0];
    if (index >= 0 && size_t(index) < colliders.size()) return colliders[size_t(index)];
    return colliders.empty() ? nullptr : colliders[0];
  }
};

}  // namespace physics_detail

using physics_detail::Body;

namespace {

Body* BodyOf(const btCollisionObject* o) {
  return static_cast<Body*>(o->getUserPointer());
}

class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(Engine* const* engine) : engine_(engine) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const Body* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Body* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (a->trigger && b->trigger) return false;
    // A trigger never reports its own body.
    if (a->rb && a->rb == b->rb) return false;
    if (a->trigger || b->trigger) {
      if (!a->rb && !b->rb) return false;
    } else if (!a->dynamic && !b->dynamic) {
      return false;
    }
    return *engine_ == nullptr || (*engine_)->layers().Collides(a->layer, b->layer);
  }
  Engine* const* engine_;  // the world's engine, known once the first collider arrives
};

struct PairKey {
  uint64_t a, b;
  auto operator<=>(const PairKey&) const = default;
};

struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
  }
};

// What a body is for: whose pose it carries, under which rigidbody, a trigger or not.
struct BodyKey {
  const Object* owner;
  const Rigidbody* rb;
  bool trigger;
  bool operator==(const BodyKey&) const = default;
};

struct BodyKeyHash {
  size_t operator()(const BodyKey& k) const {
    const size_t a = std::hash<const void*>()(k.owner), b = std::hash<const void*>()(k.rb);
    return a ^ (b * 0x9E3779B97F4A7C15ull) ^ size_t(k.trigger);
  }
};

PairKey MakeKey(const Collider* x, const Collider* y) {
  uint64_t a = x->serial(), b = y->serial();
  return a < b ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

// ---- The world's state ------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  Engine* engine = nullptr;
  Vec3 gravity{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<physics_detail::IndexedPairCache> pairCache;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<physics_detail::IndexedDynamicsWorld> world;
  std::unique_ptr<LayerFilter> filter;

  // Registered, in order of enabling. A part that leaves empties its place (at its worldSlot_);
  // the places are closed up at the next resync, so that leaving costs the same in any world.
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> rigidbodies;
  size_t colliderHoles = 0, rigidbodyHoles = 0;
  std::vector<std::unique_ptr<Body>> bodies;
  // The trigger bodies of each rigidbody (its solid body is its body_), as of the last resync.
  std::unordered_map<const Rigidbody*, std::vector<Body*>> triggersOf;
  // Bodies that have left (stale) but are still in the Bullet world: they go together before the
  // world is next used, with one walk over the contacts to wake what touched them.
  std::vector<Body*> leaving;
  // Colliders that left: their pairs in touch are forgotten before the next contacts are read.
  std::vector<uint64_t> forgotten;
  bool dirty = false;
  bool freshWorld = false;
  uint64_t steps = 0;
  std::vector<PairKey> touching;                   // collider pairs in touch after the last step, sorted
  std::vector<PairKey> now;                        // the same, being gathered in this step
  std::unordered_set<PairKey, PairKeyHash> begun;  // pairs that started touching in this step

  // Takes the empty places out of a list of registered parts, keeping the order of the others and
  // telling each its new place.
  template <class T>
  static void Compact(std::vector<T*>& list, size_t& holes) {
    if (holes == 0) return;
    size_t kept = 0;
    for (T* item : list)
      if (item) {
        item->worldSlot_ = kept;
        list[kept++] = item;
      }
    list.resize(kept);
    holes = 0;
  }

  void MakeWorld() {
    // A level holds tens of bodies, not thousands: Bullet's default pools of 4096 entries cost more
    // to clear at every scene than the whole level's physics. A full pool falls back to the heap, so
    // smaller pools change no result.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    pairCache = std::make_unique<physics_detail::IndexedPairCache>();
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<physics_detail::IndexedDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                                   solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Only bodies that move need new bounds each step; the ones code moves get theirs at the move.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<LayerFilter>(&engine);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
  }

  void DropWorld() {
    FlushLeaving();
    for (size_t i = bodies.size(); i-- > 0;)
      if (!bodies[i]->stale) Detach(*bodies[i]);
    FlushLeaving();
    bodies.clear();
    triggersOf.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    pairCache.reset();
    dispatcher.reset();
    config.reset();
    filter.reset();
    touching.clear();
    forgotten.clear();
  }

  // ---- Building bodies ----

  // The registered rigidbody nearest above the collider (the earliest registered when an object
  // has several).
  static Rigidbody* RigidbodyFor(const Collider* c) {
    for (const Object* o = &c->object(); o; o = o->parent()) {
      Rigidbody* found = nullptr;
      for (auto& component : o->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(component.get()))
          if (rb->registered_ && (!found || rb->worldSlot_ < found->worldSlot_)) found = rb;
      if (found) return found;
    }
    return nullptr;
  }

  uint64_t VersionOf(const Body& b) const {
    uint64_t v = ChainVersion(b.owner);
    for (Collider* c : b.colliders) v += ChainVersion(&c->object());
    return v;
  }

  void AddToWorld(Body& b) {
    int group, mask;
    if (b.trigger) {
      group = btBroadphaseProxy::SensorTrigger;
      mask = btBroadphaseProxy::AllFilter;
    } else if (b.dynamic) {
      group = btBroadphaseProxy::DefaultFilter;
      mask = btBroadphaseProxy::AllFilter;
    } else {
      group = btBroadphaseProxy::StaticFilter;
      mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    }
    world->addRigidBody(b.body.get(), group, mask);
  }

  void ApplyKind(Body& b) {
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.dynamic) {
      float mass = std::max(b.rb->mass, 1e-6f);
      body.setMassProps(mass, b.Inertia(mass));
      b.mass = b.rb->mass;
      body.updateInertiaTensor();
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
      body.setSleepingThresholds(kSleepSpeed, kSleepTurnSpeed);
    } else {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      flags |= b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    }
    body.setCollisionFlags(flags);
    b.constraints = 0xffffffffu;  // factors again: setMassProps folded them into the inverse mass
    b.material = PhysicsMaterial{-1, -1};
  }

  // The body's pose from its owner's transform.
  btTransform PoseOf(const Body& b) const {
    const Transform& t = b.owner->transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position())) * b.offset;
  }

  std::unique_ptr<Body> Build(Object* owner, Rigidbody* rb, bool trigger, std::vector<Collider*> cs) {
    auto b = std::make_unique<Body>();
    b->owner = owner;
    b->rb = rb;
    b->trigger = trigger;
    b->colliders = std::move(cs);
    b->layer = owner->layer;
    b->dynamic = rb && !trigger && !rb->isKinematic();
    b->kinematic = rb && rb->isKinematic();
    const Transform& ot = owner->transform();
    Quat ownerInv = glm::inverse(ot.rotation());
    Vec3 ownerPos = ot.position();
    struct Leaf {
      btCollisionShape* shape;
      btTransform local;
    };
    std::vector<Leaf> leaves;
    for (Collider* c : b->colliders) {
      const Transform& ct = c->transform();
      ShapeKey key = KeyOf(*c);
      Vec3 scale = ct.lossyScale();
      b->keys.push_back(key);
      b->scales.push_back(scale);
      b->shapes.push_back(MakeShape(key, scale));
      Vec3 centerWorld = ct.position() + ct.rotation() * (key.center * scale);
      Quat rel = ownerInv * ct.rotation();
      leaves.push_back(
          {b->shapes.back().get(), btTransform(ToBt(rel), ToBt(ownerInv * (centerWorld - ownerPos)))});
    }
    if (leaves.size() == 1) {
      // One collider: the body is the shape itself, posed at the collider's centre.
      b->shape = leaves[0].shape;
      b->offset = leaves[0].local;
    } else {
      // Several: a compound around their common centre of mass (each weighs by its volume), on
      // its principal axes, so the body turns about the right point.
      btCompoundShape gathered(false, int(leaves.size()));
      std::vector<btScalar> masses;
      btScalar total = 0;
      for (auto& leaf : leaves) {
        gathered.addChildShape(leaf.local, leaf.shape);
        btVector3 lo, hi;
        leaf.shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 d = hi - lo;
        masses.push_back(std::max(d.x() * d.y() * d.z(), btScalar(1e-9)));
        total += masses.back();
      }
      btTransform principal;
      btVector3 inertia;
      gathered.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
      auto compound = std::make_unique<btCompoundShape>(false, int(leaves.size()));
      for (auto& leaf : leaves) compound->addChildShape(principal.inverse() * leaf.local, leaf.shape);
      b->offset = principal;
      b->inertiaPerMass = inertia / total;
      b->compound = true;
      b->shape = compound.get();
      b->shapes.push_back(std::move(compound));
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->shape);
    info.m_startWorldTransform = PoseOf(*b);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    ApplyKind(*b);
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    if (b->dynamic) {
      b->body->setLinearVelocity(ToBt(rb->velocity_));
      b->body->setAngularVelocity(ToBt(rb->angularVelocity_));
    }
    ApplySettings(*b);
    AddToWorld(*b);
    if (b->dynamic) b->body->setGravity(rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    b->version = VersionOf(*b);
    return b;
  }

  // Takes a body out of the world, handing its velocity back to its rigidbody. It leaves Bullet's
  // world with the others that leave before the world is next used (FlushLeaving).
  void Detach(Body& b) {
    if (b.stale) return;
    b.stale = true;
    if (b.rb && !b.trigger) {
      if (b.dynamic) {
        b.rb->velocity_ = FromBt(b.body->getLinearVelocity());
        b.rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
      }
      if (b.rb->body_ == &b) b.rb->body_ = nullptr;
    }
    for (Collider* c : b.colliders)
      if (c->body_ == &b) c->body_ = nullptr;
    if (world) leaving.push_back(&b);
  }

  // The bodies that left go out of Bullet's world in the order they left. What touched any of them
  // wakes first, so none is left asleep on air: the same bodies wake as when each one leaving looked
  // at every contact in the world, in one walk instead of one per body.
  void FlushLeaving() {
    if (leaving.empty()) return;
    if (world) {
      std::unordered_set<const btCollisionObject*> gone;
      gone.reserve(leaving.size());
      for (Body* b : leaving) gone.insert(b->body.get());
      const int n = dispatcher->getNumManifolds();
      for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        // Static and kinematic bodies ignore a plain activate().
        if (gone.count(m->getBody0())) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (gone.count(m->getBody1())) const_cast<btCollisionObject*>(m->getBody0())->activate();
      }
      for (Body* b : leaving) world->removeRigidBody(b->body.get());
    }
    leaving.clear();
  }

  // Bodies that touched one leaving the world wake up, so none is left asleep on air.
  void WakeTouching(const btCollisionObject* gone) {
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const btCollisionObject* other = m->getBody0() == gone   ? m->getBody1()
                                       : m->getBody1() == gone ? m->getBody0()
                                                               : nullptr;
      // Static and kinematic bodies ignore a plain activate().
      if (other) const_cast<btCollisionObject*>(other)->activate();
    }
  }

  void DetachAll(const Collider* c) {
    if (c->body_ && !c->body_->stale) Detach(*c->body_);
  }
  // The rigidbody's bodies (its solid one and its triggers), in the order of the world's list.
  void DetachAll(const Rigidbody* rb) {
    std::vector<Body*> own;
    if (rb->body_ && !rb->body_->stale) own.push_back(rb->body_);
    if (auto it = triggersOf.find(rb); it != triggersOf.end())
      for (Body* b : it->second)
        if (!b->stale) own.push_back(b);
    std::sort(own.begin(), own.end(), [](const Body* a, const Body* b) { return a->order < b->order; });
    for (Body* b : own) Detach(*b);
  }

  // Rigidbody settings that may change at any time, given to Bullet when they do.
  void ApplySettings(Body& b) {
    btRigidBody& body = *b.body;
    PhysicsMaterial m = b.rb && !b.trigger ? b.rb->material : b.colliders[0]->material;
    if (!(m == b.material)) {
      body.setFriction(m.friction);
      body.setRestitution(m.bounciness);
      b.material = m;
    }
    if (!b.dynamic) return;
    Rigidbody& rb = *b.rb;
    const float step = engine ? engine->time().fixedDeltaTime : 0.02f;
    if (rb.mass != b.mass) {
      float mass = std::max(rb.mass, 1e-6f);
      body.setMassProps(mass, b.Inertia(mass));
      body.updateInertiaTensor();
      b.mass = rb.mass;
      b.constraints = 0xffffffffu;
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
      body.setDamping(DampingFor(rb.drag, step), DampingFor(rb.angularDrag, step));
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
    }
    if (rb.useGravity != b.useGravity) {
      if (rb.useGravity) body.activate(true);
      body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
      body.setFlags(rb.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                  : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.useGravity = rb.useGravity;
    }
    if (rb.constraints_ != b.constraints) {
      uint32_t c = rb.constraints_;
      if (b.constraints != 0xffffffffu && (b.constraints & ~c)) body.activate(true);  // an axis let go
      body.setLinearFactor(btVector3(c & Rigidbody::FreezePositionX ? 0 : 1,
                                     c & Rigidbody::FreezePositionY ? 0 : 1,
                                     c & Rigidbody::FreezePositionZ ? 0 : 1));
      body.setAngularFactor(btVector3(c & Rigidbody::FreezeRotationX ? 0 : 1,
                                      c & Rigidbody::FreezeRotationY ? 0 : 1,
                                      c & Rigidbody::FreezeRotationZ ? 0 : 1));
      b.constraints = c;
      body.setLinearVelocity(ToBt(MaskLinear(FromBt(body.getLinearVelocity()), c)));
      body.setAngularVelocity(ToBt(MaskAngular(FromBt(body.getAngularVelocity()), c)));
    }
  }

  // Brings the bodies in line with the registered colliders and rigidbodies. Every step of it is one
  // pass over the lists, so a level of n objects enters and leaves in time proportional to n.
  void Resync() {
    FlushLeaving();
    if (freshWorld) {
      DropWorld();
      MakeWorld();
      freshWorld = false;
    }
    if (!world) MakeWorld();
    if (!dirty) return;
    dirty = false;
    Compact(colliders, colliderHoles);
    Compact(rigidbodies, rigidbodyHoles);
    struct Wanted {
      Object* owner;
      Rigidbody* rb;
      bool trigger;
      std::vector<Collider*> colliders;
    };
    // One body per trigger collider, one per (owner, rigidbody) for the solid ones, in the order of
    // their first collider.
    std::vector<Wanted> wanted;
    std::unordered_map<BodyKey, size_t, BodyKeyHash> solidAt;
    for (Collider* c : colliders) {
      Rigidbody* rb = RigidbodyFor(c);
      if (c->isTrigger) {
        wanted.push_back({&c->object(), rb, true, {c}});
        continue;
      }
      Object* owner = rb ? &rb->object() : &c->object();
      auto [it, fresh] = solidAt.try_emplace(BodyKey{owner, rb, false}, wanted.size());
      if (fresh)
        wanted.push_back({owner, rb, false, {c}});
      else
        wanted[it->second].colliders.push_back(c);
    }
    // Keep the bodies still wanted unchanged, rebuild or drop the rest. A wanted body is matched
    // with the first body of its kind not yet kept, and kept when that one has the same colliders.
    std::unordered_map<BodyKey, std::vector<size_t>, BodyKeyHash> candidates;
    for (size_t i = 0; i < bodies.size(); ++i)
      if (!bodies[i]->stale)
        candidates[BodyKey{bodies[i]->owner, bodies[i]->rb, bodies[i]->trigger}].push_back(i);
    std::unordered_map<BodyKey, size_t, BodyKeyHash> firstUnkept;
    std::vector<bool> kept(bodies.size(), false);
    std::vector<std::unique_ptr<Body>> next;
    next.reserve(wanted.size());
    for (auto& w : wanted) {
      std::unique_ptr<Body> found;
      const BodyKey key{w.owner, w.rb, w.trigger};
      if (auto c = candidates.find(key); c != candidates.end()) {
        size_t& first = firstUnkept[key];
        if (first < c->second.size() && bodies[c->second[first]]->colliders == w.colliders) {
          kept[c->second[first]] = true;
          found = std::move(bodies[c->second[first]]);
          ++first;
        }
      }
      next.push_back(std::move(found));
    }
    // The bodies not kept leave, last first (their velocities go back to their rigidbodies).
    for (size_t i = bodies.size(); i-- > 0;)
      if (!kept[i] && !bodies[i]->stale) Detach(*bodies[i]);
    FlushLeaving();
    bodies.clear();  // the ones not kept are dropped here, after leaving Bullet's world
    for (size_t i = 0; i < wanted.size(); ++i)
      if (!next[i]) next[i] = Build(wanted[i].owner, wanted[i].rb, wanted[i].trigger, wanted[i].colliders);
    bodies = std::move(next);
    triggersOf.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body* b = bodies[i].get();
      b->order = i;
      for (Collider* c : b->colliders) c->body_ = b;
      if (b->rb && !b->trigger) b->rb->body_ = b;
      if (b->rb && b->trigger) triggersOf[b->rb].push_back(b);
    }
  }

  // A body whose shape no longer matches its colliders is built again in place.
  void Rebuild(size_t i) {
    Body& old = *bodies[i];
    Object* owner = old.owner;
    Rigidbody* rb = old.rb;
    bool trigger = old.trigger;
    std::vector<Collider*> cs = old.colliders;
    bool wasKinematic = old.kinematic;
    if (old.dynamic) {
      rb->velocity_ = FromBt(old.body->getLinearVelocity());
      rb->angularVelocity_ = FromBt(old.body->getAngularVelocity());
    }
    WakeTouching(old.body.get());
    world->removeRigidBody(old.body.get());
    Body* gone = &old;
    bodies[i] = Build(owner, rb, trigger, cs);
    Body* built = bodies[i].get();
    built->order = i;
    if (wasKinematic && !rb) built->kinematic = true, ReAdd(*built);
    for (Collider* c : built->colliders) c->body_ = built;
    if (rb && !trigger) rb->body_ = built;
    if (rb && trigger)
      for (Body*& b : triggersOf[rb])
        if (b == gone) b = built;
  }

  void ReAdd(Body& b) {
    world->removeRigidBody(b.body.get());
    ApplyKind(b);
    ApplySettings(b);
    AddToWorld(b);
    if (b.dynamic) b.body->setGravity(b.rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
  }

  // ---- One step ----

  // Takes in what code changed since the last step. Only a step hands pushes over to Bullet.
  void BeforeStep(bool stepping) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Body* b = bodies[i].get();
      // Shape changes made by code.
      bool reshape = false;
      for (size_t k = 0; k < b->colliders.size() && !reshape; ++k)
        if (!(KeyOf(*b->colliders[k]) == b->keys[k])) reshape = true;
      uint64_t version = VersionOf(*b);
      bool moved = version != b->version;
      if (moved && !reshape)
        for (size_t k = 0; k < b->colliders.size() && !reshape; ++k)
          if (b->colliders[k]->transform().lossyScale() != b->scales[k]) reshape = true;
      if (reshape) {
        // A trigger switched on or off moves the collider to another body.
        bool triggerFlip = false;
        for (size_t k = 0; k < b->colliders.size(); ++k)
          if (b->colliders[k]->isTrigger != b->keys[k].trigger) triggerFlip = true;
        if (triggerFlip) {
          dirty = true;
          continue;
        }
        Rebuild(i);
        b = bodies[i].get();
        moved = false;
      }
      // Kind changes: the kinematic switch and the layer.
      bool wantKinematic = b->rb ? b->rb->isKinematic() : b->kinematic;
      bool wantDynamic = b->rb && !b->trigger && !b->rb->isKinematic();
      if (wantDynamic != b->dynamic || (b->rb && wantKinematic != b->kinematic) ||
          b->owner->layer != b->layer) {
        if (b->dynamic && !wantDynamic) {
          b->body->setLinearVelocity(btVector3(0, 0, 0));
          b->body->setAngularVelocity(btVector3(0, 0, 0));
          b->body->clearForces();
        }
        b->dynamic = wantDynamic;
        b->kinematic = wantKinematic;
        b->layer = b->owner->layer;
        ReAdd(*b);
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
      }
      if (moved) {
        btTransform pose = PoseOf(*b);
        if (b->dynamic) {
          b->body->setWorldTransform(pose);
          b->body->setInterpolationWorldTransform(pose);
          b->body->activate(true);
        } else if (b->trigger) {
          b->body->setWorldTransform(pose);
          b->body->setInterpolationWorldTransform(pose);
        } else {
          // A static collider moved under a rigidbody joins that body.
          if (!b->rb)
            for (Collider* c : b->colliders)
              if (RigidbodyFor(c)) dirty = true;
          // Static colliders moved by code become kinematic: Bullet gives them the velocity of the
          // move, so they push dynamic bodies instead of jumping into them.
          if (!b->kinematic) {
            b->kinematic = true;
            ReAdd(*b);
          }
          b->body->setWorldTransform(pose);
          b->body->activate(true);
        }
        world->updateSingleAabb(b->body.get());
        b->version = version;
      }
      ApplySettings(*b);
      if (!stepping) continue;
      if (b->dynamic) {
        Rigidbody& rb = *b->rb;
        if (rb.pendingForce_ != Vec3(0) || rb.pendingTorque_ != Vec3(0)) {
          b->body->activate(true);
          b->body->applyCentralForce(ToBt(rb.pendingForce_));
          b->body->applyTorque(ToBt(rb.pendingTorque_));
        }
        b->preVelocity = FromBt(b->body->getLinearVelocity());
      }
      if (b->rb && !b->trigger) b->rb->pendingForce_ = b->rb->pendingTorque_ = Vec3(0);
    }
    if (dirty) Resync();
  }

  void WriteBack() {
    for (auto& bp : bodies) {
      Body& b = *bp;
      if (!b.dynamic || !b.body->isActive()) continue;
      btTransform ownerPose = b.body->getWorldTransform() * b.offset.inverse();
      b.owner->transform().SetPositionAndRotation(FromBt(ownerPose.getOrigin()),
                                                  FromBt(ownerPose.getRotation()));
      b.version = VersionOf(b);
    }
  }

  struct Event {
    bool trigger;
    Ref<Collider> a, b;  // for a trigger event, a is the trigger
    Ref<Rigidbody> rbA, rbB;
    std::vector<ContactPoint> contacts;  // seen from a: normals point towards a
    Vec3 velocityA{0}, velocityB{0};
  };

  std::vector<Event> Collect() {
    std::vector<Event> events;
    ForgetLeftPairs();
    now.clear();
    begun.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int count = m->getNumContacts();
      if (count == 0) continue;
      Body* b0 = BodyOf(m->getBody0());
      Body* b1 = BodyOf(m->getBody1());
      if (!b0 || !b1) continue;
      if (engine && !engine->layers().Collides(b0->layer, b1->layer)) continue;
      bool trigger = b0->trigger || b1->trigger;
      // Two resting bodies: Bullet left their manifold alone, so their pair keeps its state.
      if (!m->getBody0()->isActive() && !m->getBody1()->isActive() && b0->colliders.size() == 1 &&
          b1->colliders.size() == 1) {
        PairKey key = MakeKey(b0->colliders[0], b1->colliders[0]);
        if (std::binary_search(touching.begin(), touching.end(), key)) now.push_back(key);
        continue;
      }
      // Points of one collider pair mostly come in a run; the pair is looked up once per run.
      PairKey runKey{0, 0};
      bool runWas = false, runSeen = false;
      for (int j = 0; j < count; ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        Collider* c0 = b0->ColliderAt(p.m_index0);
        Collider* c1 = b1->ColliderAt(p.m_index1);
        if (!c0 || !c1) continue;
        PairKey key = MakeKey(c0, c1);
        if (key != runKey) {
          runKey = key;
          runSeen = false;
          runWas = std::binary_search(touching.begin(), touching.end(), key) || begun.count(key) > 0;
        }
        if (runSeen) continue;
        bool touches = p.getDistance() <= (trigger ? 0.0f : kTouchDistance);
        if (!runWas && !touches) continue;
        runSeen = true;
        now.push_back(key);
        if (runWas) continue;
        begun.insert(key);
        // A new pair: one event, gathering the pair's points of this manifold.
        Event e;
        e.trigger = trigger;
        bool flip = trigger ? !b0->trigger : false;
        Body* ba = flip ? b1 : b0;
        Body* bb = flip ? b0 : b1;
        e.a = flip ? c1 : c0;
        e.b = flip ? c0 : c1;
        e.rbA = ba->rb;
        e.rbB = bb->rb;
        e.velocityA = ba->dynamic ? ba->preVelocity : FromBt(ba->body->getLinearVelocity());
        e.velocityB = bb->dynamic ? bb->preVelocity : FromBt(bb->body->getLinearVelocity());
        if (!trigger) {
          for (int k = j; k < count; ++k) {
            const btManifoldPoint& q = m->getContactPoint(k);
            if (b0->ColliderAt(q.m_index0) != c0 || b1->ColliderAt(q.m_index1) != c1) continue;
            ContactPoint cp;
            cp.point = FromBt((q.getPositionWorldOnA() + q.getPositionWorldOnB()) * btScalar(0.5));
            // Bullet's normal points from body 1 towards body 0.
            cp.normal = FromBt(q.m_normalWorldOnB);
            cp.thisCollider = c0;
            cp.otherCollider = c1;
            cp.separation = q.getDistance();
            e.contacts.push_back(cp);
          }
        }
        events.push_back(std::move(e));
      }
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::swap(touching, now);
    return events;
  }

  static void SendTo(Object* target, const std::function<void(Component&)>& send) {
    if (!target || !target->activeInHierarchy()) return;
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components()) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
      Component* c = r.Get();
      if (!c || !target->activeInHierarchy()) continue;
      send(*c);
    }
  }

  // The objects told about a collider's contacts: its own and its rigidbody's, once each.
  static std::vector<Ref<Object>> Receivers(Collider* c, Rigidbody* rb) {
    std::vector<Ref<Object>> out{&c->object()};
    if (rb && &rb->object() != &c->object()) out.emplace_back(&rb->object());
    return out;
  }

  void Deliver(std::vector<Event>& events) {
    for (auto& e : events) {
      Collider* a = e.a.Get();
      Collider* b = e.b.Get();
      if (!a || !b) continue;
      if (e.trigger) {
        for (auto& o : Receivers(a, e.rbA.Get())) {
          SendTo(o.Get(), [&](Component& c) {
            if (Collider* other = e.b.Get()) c.OnTriggerEnter(*other);
          });
        }
        for (auto& o : Receivers(b, e.rbB.Get())) {
          SendTo(o.Get(), [&](Component& c) {
            if (Collider* other = e.a.Get()) c.OnTriggerEnter(*other);
          });
        }
        continue;
      }
      for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? e.a.Get() : e.b.Get();
        Collider* other = side == 0 ? e.b.Get() : e.a.Get();
        if (!self || !other) break;
        Rigidbody* selfRb = side == 0 ? e.rbA.Get() : e.rbB.Get();
        Rigidbody* otherRb = side == 0 ? e.rbB.Get() : e.rbA.Get();
        Collision collision;
        collision.collider = other;
        collision.rigidbody = otherRb;
        collision.gameObject = otherRb ? &otherRb->object() : &other->object();
        collision.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        for (const ContactPoint& p : e.contacts) {
          ContactPoint q = p;
          q.thisCollider = self;
          q.otherCollider = other;
          if (side == 1) q.normal = -q.normal;
          collision.contacts.push_back(q);
        }
        for (auto& o : Receivers(self, selfRb)) {
          SendTo(o.Get(), [&](Component& c) {
            if (e.a && e.b) c.OnCollisionEnter(collision);
          });
        }
      }
    }
  }

  // The pairs in touch of colliders that left are forgotten, so that one coming back reports its
  // contacts anew: in one pass over the pairs for all that left since the last step.
  void ForgetLeftPairs() {
    if (forgotten.empty()) return;
    const std::unordered_set<uint64_t> gone(forgotten.begin(), forgotten.end());
    std::erase_if(touching, [&](const PairKey& k) { return gone.count(k.a) > 0 || gone.count(k.b) > 0; });
    forgotten.clear();
  }
};

// ---- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  gDeactivationTime = kSleepAfter;  // process-wide in Bullet, like the combine callbacks
  impl_->engine = Engine::Current();
  impl_->MakeWorld();
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : impl_->colliders)
    if (c) c->registered_ = false;
  for (Rigidbody* rb : impl_->rigidbodies)
    if (rb) rb->registered_ = false;
  impl_->DropWorld();
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
  return engine.GetModule<PhysicsWorld>();
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl_->gravity = gravity;
  if (impl_->world) impl_->world->setGravity(ToBt(gravity));
  for (auto& b : impl_->bodies)
    if (!b->stale && b->dynamic && b->rb->useGravity) {
      b->body->setGravity(ToBt(gravity));
      b->body->activate(true);
    }
}

int PhysicsWorld::objectCount() const {
  impl_->Resync();
  return impl_->world->getNumCollisionObjects();
}

uint64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

void PhysicsWorld::FixedStep(Engine& engine, float step) {
  impl_->engine = &engine;
  impl_->Resync();
  impl_->BeforeStep(true);
  impl_->world->stepSimulation(step, 0);
  ++impl_->steps;
  impl_->WriteBack();
  auto events = impl_->Collect();
  impl_->Deliver(events);
}

void PhysicsWorld::SceneUnloading(Engine&) {
  impl_->freshWorld = true;
  impl_->dirty = true;
}

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), mask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Body* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!b || b->trigger) return false;
    return (mask >> (uint32_t(b->layer) & 31u)) & 1u;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  uint32_t mask;
  int child = -1;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask) {
  impl_->Resync();
  Vec3 dir = Normalized(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  maxDistance = std::min(maxDistance, 1e6f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  RayCallback cb(from, to, layerMask);
  // Rays see where bodies stand now, including moves made by code since the last step.
  impl_->BeforeStep(false);
  impl_->world->updateAabbs();  // dynamic bodies moved in the last step
  impl_->world->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  const Body* b = BodyOf(cb.m_collisionObject);
  RaycastHit hit;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = Normalized(FromBt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider = b->colliders.size() > 1 ? b->ColliderAt(cb.child) : b->colliders[0];
  hit.object = &hit.collider->object();
  return hit;
}

// ---- Colliders -----------------------------------------------------------------------------------

Collider::Collider() : serial_(nextSerial++) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world || registered_) return;
  world->impl_->engine = &engine();
  worldSlot_ = world->impl_->colliders.size();
  world->impl_->colliders.push_back(this);
  world->impl_->dirty = true;
  registered_ = true;
}

void Collider::OnDisable() {
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world || !registered_) return;
  world->impl_->colliders[worldSlot_] = nullptr;
  ++world->impl_->colliderHoles;
  world->impl_->forgotten.push_back(serial_);
  registered_ = false;
  // The body leaves now, so nothing in the world points at this collider any more.
  world->impl_->DetachAll(this);
  body_ = nullptr;
  world->impl_->dirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// ---- Rigidbody -----------------------------------------------------------------------------------

Rigidbody::Rigidbody() : serial_(nextSerial++) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world) return;
  if (!registered_) {
    registered_ = true;
    worldSlot_ = world->impl_->rigidbodies.size();
    world->impl_->rigidbodies.push_back(this);
  }
  world->impl_->dirty = true;
}

void Rigidbody::OnDisable() {
  PhysicsWorld* world = PhysicsWorld::Of(engine());
  if (!world) return;
  if (registered_) {
    world->impl_->rigidbodies[worldSlot_] = nullptr;
    ++world->impl_->rigidbodyHoles;
    registered_ = false;
  }
  world->impl_->DetachAll(this);
  world->impl_->dirty = true;
  body_ = nullptr;
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (kinematic) {
    velocity_ = angularVelocity_ = Vec3(0);
    pendingForce_ = pendingTorque_ = Vec3(0);
    if (body_) {
      body_->body->setLinearVelocity(btVector3(0, 0, 0));
      body_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
}

Vec3 Rigidbody::velocity() const {
  if (body_ && body_->dynamic) return FromBt(body_->body->getLinearVelocity());
  return kinematic_ ? Vec3(0) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (kinematic_) return;
  v = MaskLinear(v, constraints_);
  velocity_ = v;
  if (body_ && body_->dynamic) {
    body_->body->setLinearVelocity(ToBt(v));
    if (v != Vec3(0)) body_->body->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (body_ && body_->dynamic) return FromBt(body_->body->getAngularVelocity());
  return kinematic_ ? Vec3(0) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (kinematic_) return;
  w = MaskAngular(w, constraints_);
  angularVelocity_ = w;
  if (body_ && body_->dynamic) {
    body_->body->setAngularVelocity(ToBt(w));
    if (w != Vec3(0)) body_->body->activate(true);
  }
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (kinematic_) return;
  const float m = std::max(mass, 1e-6f);
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      return;
    case ForceMode::Impulse:
      SetVelocity(velocity() + force / m);
      return;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      return;
  }
}

void Rigidbody::AddTorque(Vec3 torque) {
  if (kinematic_) return;
  pendingTorque_ += torque;
}

void Rigidbody::AddRelativeTorque(Vec3 torque) {
  AddTorque(transform().rotation() * torque);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
  constraints_ = constraints & FreezeAll;
}

bool Rigidbody::isSleeping() const {
  return body_ && body_->dynamic && !body_->body->isActive();
}

void Rigidbody::WakeUp() {
  if (body_ && body_->dynamic) body_->body->activate(true);
}

// ---- ConstantForce -------------------------------------------------------------------------------

void ConstantForce::FixedUpdate() {
  Rigidbody* rb = object().GetComponent<Rigidbody>();
  if (!rb || rb->isKinematic() || !rb->isActiveAndEnabled()) return;
  if (force != Vec3(0)) rb->AddForce(force);
  if (torque != Vec3(0)) rb->AddTorque(torque);
  if (relativeTorque != Vec3(0)) rb->AddRelativeTorque(relativeTorque);
}

}  // namespace cf
