#pragma once
// Draws a mesh at its object's transform with the renderer's own material instance.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace cf {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, Material material)
      : mesh(std::move(mesh)), material_(std::move(material)) {}

  std::shared_ptr<Mesh> mesh;
  bool castShadows = true;

  // This renderer's own material: changes affect this object only.
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  void SetMaterial(Material m) { material_ = std::move(m); }

 private:
  Material material_;
};

}  // namespace cf
