#include "engine/physics/bullet_world.h"

#include <algorithm>

namespace cf::physics_detail {

namespace {

bool Holds(const btBroadphasePair& pair, const btBroadphaseProxy* proxy) {
  return pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy;
}

}  // namespace

// ---- The pair cache ------------------------------------------------------------------------------

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() != before) {
    partners_[proxy0].push_back(proxy1);
    partners_[proxy1].push_back(proxy0);
  }
  return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* userInfo = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() != before) {
    Unlink(proxy0, proxy1);
    Unlink(proxy1, proxy0);
  }
  return userInfo;
}

void IndexedPairCache::Unlink(btBroadphaseProxy* from, btBroadphaseProxy* partner) {
  auto it = partners_.find(from);
  if (it == partners_.end()) return;
  std::vector<btBroadphaseProxy*>& list = it->second;
  auto at = std::find(list.begin(), list.end(), partner);
  if (at != list.end()) {
    *at = list.back();
    list.pop_back();
  }
  if (list.empty()) partners_.erase(it);
}

std::vector<int> IndexedPairCache::PlacesOf(btBroadphaseProxy* proxy) {
  std::vector<int> places;
  auto it = partners_.find(proxy);
  if (it == partners_.end()) return places;
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  for (btBroadphaseProxy* partner : it->second)
    if (const btBroadphasePair* pair = findPair(proxy, partner))
      places.push_back(static_cast<int>(pair - first));
  std::sort(places.begin(), places.end());
  return places;
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // Bullet walks the pair array from its start; cleaning moves no pair.
  for (int place : PlacesOf(proxy)) cleanOverlappingPair(getOverlappingPairArray()[place], dispatcher);
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                             btDispatcher* dispatcher) {
  // Bullet walks the pair array from its start and removes each of the proxy's pairs where it finds
  // it; a removal moves the last pair into the freed place, which the walk then looks at again. So
  // the proxy's pairs go lowest place first, and when the last pair is one of them too, it goes
  // next, from the place it was moved to.
  std::vector<int> places = PlacesOf(proxy);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  size_t next = 0;
  while (next < places.size()) {
    const int place = places[next];
    const int last = pairs.size() - 1;
    const bool lastMovesIn = last != place && Holds(pairs[last], proxy);
    btBroadphasePair& pair = pairs[place];
    removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    if (lastMovesIn)
      places.pop_back();  // it was the highest place of the proxy's pairs; now it sits at `place`
    else
      ++next;
  }
}

// ---- The dynamics world --------------------------------------------------------------------------

void IndexedDynamicsWorld::NoteAdded(btRigidBody* body, int movingBefore) {
  if (m_nonStaticRigidBodies.size() != movingBefore) movingAt_[body] = m_nonStaticRigidBodies.size() - 1;
}

void IndexedDynamicsWorld::addRigidBody(btRigidBody* body) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body);
  NoteAdded(body, before);
}

void IndexedDynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  NoteAdded(body, before);
}

void IndexedDynamicsWorld::removeRigidBody(btRigidBody* body) {
  // Bullet's own: m_nonStaticRigidBodies.remove(body) (swap with the last, then pop), then
  // btCollisionWorld::removeCollisionObject(body).
  auto it = movingAt_.find(body);
  if (it != movingAt_.end()) {
    const int place = it->second;
    const int last = m_nonStaticRigidBodies.size() - 1;
    btRigidBody* moved = m_nonStaticRigidBodies[last];
    m_nonStaticRigidBodies.swap(place, last);
    m_nonStaticRigidBodies.pop_back();
    movingAt_.erase(it);
    if (moved != body) movingAt_[moved] = place;
  }
  btCollisionWorld::removeCollisionObject(body);
}

}  // namespace cf::physics_detail
