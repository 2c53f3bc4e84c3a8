#pragma once
// A scene: a named set of top-level objects. The engine holds the active scene and a scene of the
// objects marked to survive scene loads.
#include <memory>
#include <string>
#include <vector>

namespace cf {

class Object;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<Object>>& roots() const {
    DropGoneRoots();
    return roots_;
  }

 private:
  friend class Engine;
  friend class Object;
  // Destroyed top-level objects leave the list together (see Object::MarkGone).
  void DropGoneRoots() const;
  std::string name_;
  mutable std::vector<std::unique_ptr<Object>> roots_;
  mutable size_t goneRoots_ = 0;
};

}  // namespace cf
