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
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

 private:
  friend class Engine;
  friend class Object;
  std::string name_;
  std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace cf
