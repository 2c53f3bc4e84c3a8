/*
 * Maintains the object tree and drives component callbacks from its active state. SetActive and
 * SetParent change the tree and then run SyncTree, which compares each component's awake and live
 * flags with what the tree now asks for and calls Awake, OnEnable or OnDisable to match; Attach
 * does the same for one new component. While a batch is open, all three report the object to the
 * engine instead and run no callbacks.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace cf {

Object::Object(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(engine), transform_(*this) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (engine_.batchDepth_ == 0)
    SyncTree();
  else
    engine_.NoteBatchChange(this);
}

Object* Object::GetChild(size_t index) const {
  DropGoneChildren();
  return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::FindChild(const std::string& childName) const {
  DropGoneChildren();
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  return nullptr;
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children() : scene_->roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetParent(Object* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  Vec3 worldPos = transform_.position();
  Quat worldRot = transform_.rotation();
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
  // Ownership is moved out before the erase, which would otherwise delete this very object.
  std::unique_ptr<Object> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    SetSceneRecursive(newParent->scene_);
  } else {
    // A move to the top level stays within the current scene, so the subtree's scene pointers need
    // no update.
    scene_->roots_.push_back(std::move(self));
  }
  if (keepWorldPose) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  if (engine_.batchDepth_ == 0)
    SyncTree();
  else
    engine_.NoteBatchChange(this);
}

void Object::SetSceneRecursive(Scene* s) {
  scene_ = s;
  DropGoneChildren();
  for (auto& c : children_) c->SetSceneRecursive(s);
}

void Object::DropGone(std::vector<std::unique_ptr<Object>>& list, size_t& gone) {
  if (gone == 0) return;
  // The gone ones are mostly the last made (a level's objects): those come off the end for free.
  while (gone > 0 && !list.empty() && list.back()->gone_) {
    // For the list A (gone), B, C (gone), D (gone), this loop pops D and C, and the pass below
    // removes A.
    list.pop_back();
    --gone;
  }
  if (gone > 0) std::erase_if(list, [](const std::unique_ptr<Object>& o) { return o->gone_; });
  gone = 0;
}

void Object::DropGoneChildren() const {
  DropGone(children_, goneChildren_);
}

void Object::MarkGone() {
  // Only the top of the destroyed tree is flagged and counted, since its descendants are owned by
  // it and go with it; the Refs, however, must be expired through the whole tree.
  gone_ = true;
  auto expire = [](auto& self, Object& o) -> void {
    o.ExpireRefs();
    for (auto& c : o.components_) c->ExpireRefs();
    for (auto& child : o.children_) self(self, *child);
  };
  expire(expire, *this);
  if (parent_)
    ++parent_->goneChildren_;
  else
    ++scene_->goneRoots_;
}

void Object::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component* c = component.get();
  components_.push_back(std::move(component));
  if (engine_.batchDepth_ > 0) {
    engine_.NoteBatchChange(this);
    return;
  }
  // Under an inactive object the component stays asleep until a later SyncTree finds the object
  // active.
  if (activeInHierarchy()) {
    c->awake_ = true;
    engine_.Register(c);
    c->Awake();
    // Checked afresh because Awake may have disabled or destroyed the component, deactivated the
    // object, or already caused it to be enabled through a nested SyncTree.
    if (c->enabled_ && !c->destroyed_ && activeInHierarchy() && !c->live_) {
      c->live_ = true;
      c->OnEnable();
      engine_.QueueStart(c);
    }
  }
}

void Object::SyncTree() {
  // A callback may destroy this object; the Ref then reads empty and the walk stops before
  // touching members again.
  Ref<Object> self(this);
  DropGoneChildren();
  bool active = activeInHierarchy();
  // Components first, by index (a callback may add more).
  for (size_t i = 0; i < components_.size() && self; ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (active && !c->awake_) {
      // Set before the callback, so that a nested SyncTree started from Awake does not wake the
      // component twice.
      c->awake_ = true;
      engine_.Register(c);
      c->Awake();  // runs even for a disabled component, as long as its object is active
      if (!self) return;
    }
    const bool shouldLive = active && c->enabled_ && !c->destroyed_ && activeInHierarchy();
    if (shouldLive && !c->live_) {
      c->live_ = true;
      c->OnEnable();
      engine_.QueueStart(c);
    } else if (!shouldLive && c->live_) {
      // Cleared first for the same reason: a nested pass must not call OnDisable again.
      c->live_ = false;
      c->StopAllCoroutines();
      c->OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size() && self; ++i) children_[i]->SyncTree();
}

}  // namespace cf
