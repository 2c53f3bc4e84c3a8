#pragma once
// An object of a scene: name, tag, layer, active flag, parent and ordered children, a transform and
// its components. Children are addressed by index; the order is part of what game code relies on.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace cf {

class Engine;
class Scene;

class Object : public Tracked {
 public:
  Object(Engine& engine, std::string name);
  ~Object() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  // Moves this object under another (or to the scene's top level); keeps the world pose by default.
  void SetParent(Object* parent, bool keepWorldPose = true);
  size_t childCount() const {
    DropGoneChildren();
    return children_.size();
  }
  // The child at this index, or nullptr past the end.
  Object* GetChild(size_t index) const;
  Object* FindChild(const std::string& childName) const;
  int SiblingIndex() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
  }

  // Searches this object, then its children depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    DropGoneChildren();
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    DropGoneChildren();
    for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<Object>>& children() const {
    DropGoneChildren();
    return children_;
  }

  Engine& engine() const { return engine_; }
  Scene* scene() const { return scene_; }
  // Destruction was asked for; it happens at the end of the frame.
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;

  void Attach(std::unique_ptr<Component> component);
  // Brings every component of this tree in line with the active flags (created, enabled, disabled).
  void SyncTree();
  void SetSceneRecursive(Scene* scene);

  // A destroyed object is marked gone and stays in its parent's (or scene's) list until the list is
  // next looked at or the destruction pass ends, and then leaves with every other gone one in one
  // pass over the list. Taking each out at once shifted the rest of the list every time, so clearing
  // a level of n objects took n² steps. Every Ref into its tree reads empty from the moment it is
  // marked, and every way of looking at a list drops the gone entries first, so nothing sees one.
  void MarkGone();
  void DropGoneChildren() const;
  static void DropGone(std::vector<std::unique_ptr<Object>>& list, size_t& gone);

  Engine& engine_;
  Scene* scene_ = nullptr;
  Object* parent_ = nullptr;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool gone_ = false;
  Transform transform_;
  mutable std::vector<std::unique_ptr<Object>> children_;
  mutable size_t goneChildren_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace cf
