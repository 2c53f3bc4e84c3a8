// The indexed world and pair cache against Bullet's own. The same bodies added, stepped and removed
// in the same order must leave both worlds alike entry for entry (bodies, moving bodies, pairs,
// contact manifolds) and move every body alike bit for bit: the index only makes leaving cheaper.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/bullet_world.h"

namespace cf::physics_detail {
namespace {

struct World {
  explicit World(bool indexed) {
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    if (indexed) {
      cache = std::make_unique<IndexedPairCache>();
      broadphase = std::make_unique<btDbvtBroadphase>(cache.get());
      world = std::make_unique<IndexedDynamicsWorld>(dispatcher.get(), broadphase.get(), &solver, &config);
    } else {
      broadphase = std::make_unique<btDbvtBroadphase>();
      world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), &solver, &config);
    }
    world->setGravity(btVector3(0, -9.81f, 0));
  }
  ~World() {
    for (auto& b : bodies)
      if (b->isInWorld()) world->removeRigidBody(b.get());
  }

  // Body number id: a floor (static), a block moved by code (kinematic) or a domino or box.
  void Add(int id, const btVector3& at, int kind) {
    const float mass = kind == 0 ? 0.0f : 0.1f;
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = kind == 0 ? &floor : &domino;
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion(0, 0, 0, 1), at);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(id);
    if (kind == 2) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    world->addRigidBody(body.get());
    if (static_cast<size_t>(id) >= bodies.size()) bodies.resize(static_cast<size_t>(id) + 1);
    bodies[static_cast<size_t>(id)] = std::move(body);
  }
  void Remove(int id) { world->removeRigidBody(bodies[static_cast<size_t>(id)].get()); }

  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<IndexedPairCache> cache;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape floor{btVector3(20, 0.25f, 20)};
  btBoxShape domino{btVector3(0.3f, 0.6f, 0.1f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

int IdOf(const btCollisionObject* o) {
  return o->getUserIndex();
}
int IdOf(const btBroadphaseProxy* p) {
  return IdOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Everything of the world that decides what the next step does, by body number.
std::vector<long long> Picture(World& w) {
  std::vector<long long> out;
  auto& objects = w.world->getCollisionObjectArray();
  out.push_back(objects.size());
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    out.push_back(IdOf(o));
    out.push_back(o->getActivationState());
    btTransform t = o->getWorldTransform();
    btScalar m[16];
    t.getOpenGLMatrix(m);
    for (btScalar x : m) {
      int bits = 0;
      std::memcpy(&bits, &x, sizeof bits);
      out.push_back(bits);
    }
  }
  auto& moving = w.world->getNonStaticRigidBodies();
  out.push_back(moving.size());
  for (int i = 0; i < moving.size(); ++i) out.push_back(IdOf(moving[i]));
  auto& pairs = w.broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  out.push_back(pairs.size());
  for (int i = 0; i < pairs.size(); ++i) {
    out.push_back(IdOf(pairs[i].m_pProxy0));
    out.push_back(IdOf(pairs[i].m_pProxy1));
  }
  out.push_back(w.dispatcher->getNumManifolds());
  for (int i = 0; i < w.dispatcher->getNumManifolds(); ++i) {
    const btPersistentManifold* m = w.dispatcher->getManifoldByIndexInternal(i);
    out.push_back(IdOf(m->getBody0()));
    out.push_back(IdOf(m->getBody1()));
    out.push_back(m->getNumContacts());
  }
  return out;
}

TEST(IndexedBulletWorld, AddsStepsAndRemovesExactlyAsBulletDoes) {
  World stock(false), indexed(true);
  auto both = [&](auto&& f) {
    f(stock);
    f(indexed);
  };
  std::mt19937 random(12345);
  std::vector<int> in;  // bodies in the world, by number
  int next = 0;
  auto add = [&](const btVector3& at, int kind) {
    const int id = next++;
    both([&](World& w) { w.Add(id, at, kind); });
    in.push_back(id);
  };
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) both([](World& w) { w.world->stepSimulation(1.0f / 50, 0); });
  };
  auto remove = [&](size_t place) {
    const int id = in[place];
    in.erase(in.begin() + static_cast<long>(place));
    both([&](World& w) { w.Remove(id); });
  };

  add(btVector3(0, -0.25f, 0), 0);
  add(btVector3(6, 1, 0), 2);
  // Rows of dominos close enough to touch, and boxes dropped onto them.
  for (int row = 0; row < 6; ++row)
    for (int i = 0; i < 20; ++i) add(btVector3(-5.0f + 0.5f * i, 0.6f, -3.0f + row * 1.1f), 1);
  for (int i = 0; i < 30; ++i) add(btVector3(-4.0f + 0.3f * i, 2.0f + 0.7f * (i % 4), -2.0f + 0.2f * i), 1);
  step(40);
  ASSERT_EQ(Picture(stock), Picture(indexed));

  for (int round = 0; round < 6; ++round) {
    // Some go, in no particular order: the moving block too, once.
    for (int k = 0; k < 25 && in.size() > 2; ++k)
      remove(std::uniform_int_distribution<size_t>(1, in.size() - 1)(random));
    ASSERT_EQ(Picture(stock), Picture(indexed)) << "round " << round << ", after the removals";
    for (int i = 0; i < 15; ++i)
      add(btVector3(std::uniform_real_distribution<float>(-5, 5)(random), 1.5f,
                    std::uniform_real_distribution<float>(-3, 3)(random)),
          1);
    step(15);
    ASSERT_EQ(Picture(stock), Picture(indexed)) << "round " << round << ", after the steps";
  }
  // The field cleared the way a level is cleared: everything but the floor, in the order made.
  while (in.size() > 1) remove(1);
  ASSERT_EQ(Picture(stock), Picture(indexed));
  EXPECT_EQ(indexed.broadphase->getOverlappingPairCache()->getNumOverlappingPairs(), 0);
}

// A proxy that pairs with many others leaves lowest pair first, and a pair moved into a freed
// place is taken from there, as Bullet's own walk takes it.
TEST(IndexedBulletWorld, ABodyWithManyPairsLeavesAsInBullet) {
  World stock(false), indexed(true);
  int id = 0;
  for (World* w : {&stock, &indexed}) {
    id = 0;
    w->Add(id++, btVector3(0, 0.6f, 0), 1);  // one domino among many overlapping it
    for (int i = 0; i < 40; ++i) w->Add(id++, btVector3(0.01f * i, 0.6f + 0.02f * i, 0.005f * i), 1);
    w->world->performDiscreteCollisionDetection();
  }
  ASSERT_EQ(Picture(stock), Picture(indexed));
  ASSERT_GE(indexed.cache->PlacesOf(indexed.bodies[0]->getBroadphaseHandle()).size(), 40u);
  for (int victim : {0, 17, 3, 40}) {
    stock.Remove(victim);
    indexed.Remove(victim);
    ASSERT_EQ(Picture(stock), Picture(indexed)) << victim;
  }
}

}  // namespace
}  // namespace cf::physics_detail
