#pragma once
// Bullet's world and pair cache with an index beside them, so that a body leaves the world in a
// number of steps that does not grow with the world.
//
// Bullet finds what a leaving body takes with it by walking the whole world: its place among the
// moving bodies by a linear search, and its pairs by a walk over every overlapping pair, twice
// (once to clean them, once to remove them). Clearing a level of n bodies thus took n times the
// size of the world. These two keep, for each moving body, its place in Bullet's array, and for each
// broadphase proxy, the proxies it is paired with. They then change Bullet's arrays in exactly the
// order Bullet's own walks would (the same swap-with-last removals, pairs taken lowest place first),
// so the world after a removal is the same, entry for entry, as Bullet's, and so is every step after.
#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

namespace cf::physics_detail {

class IndexedPairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                              btDispatcher* dispatcher) override;
  // Both as Bullet's walk over every pair does them, visiting only the proxy's own pairs.
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  // The places in the pair array of the proxy's pairs, lowest first.
  std::vector<int> PlacesOf(btBroadphaseProxy* proxy);

 private:
  void Unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner);

  std::unordered_map<btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

class IndexedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  void NoteAdded(btRigidBody* body, int movingBefore);

  // Where each moving (dynamic or kinematic) body stands in m_nonStaticRigidBodies.
  std::unordered_map<const btRigidBody*, int> movingAt_;
};

}  // namespace cf::physics_detail
