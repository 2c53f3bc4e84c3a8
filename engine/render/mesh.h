#pragma once
// Triangle meshes built in code: the shapes the templates are made of. Sizes follow the colliders'
// defaults, so a unit box matches a unit box collider.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace cf {

struct Vertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

class Mesh {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

  Bounds bounds() const;
  size_t triangleCount() const { return indices.size() / 3; }
  // Grows at every change made through Touch(); the renderer re-uploads a mesh whose version moved.
  uint64_t version() const { return version_; }
  void Touch() { ++version_; }

  // A box centred on the origin.
  static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1));
  // A box with its edges rounded off by radius (clamped to half the smallest side).
  static std::shared_ptr<Mesh> RoundedBox(Vec3 size = Vec3(1), float radius = 0.1f, int segments = 4);
  // A UV sphere of the given radius.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  // An upright cylinder (along y) with caps; default 1 wide and 2 tall.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 32);
  // An upright capsule (along y); height includes the two half-sphere ends.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 32);
  // A flat square in the x-z plane facing up; default 10 x 10.
  static std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(10), int divisions = 1);

 private:
  uint64_t version_ = 0;
};

}  // namespace cf
