/*
 * Builds the basic shapes as indexed triangle meshes. Each shape describes its surface as one or
 * more grids: AddGrid asks a function for the vertex at each column and row and joins neighbours
 * into triangles, without regard to their winding. OrientTriangles therefore has to run last, once
 * all vertices and normals are in place. Out-of-range segment counts are raised to a workable
 * minimum.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace cf {

namespace {

constexpr float kPi = glm::pi<float>();

// Makes every triangle wind counter-clockwise about its vertices' normals (seen from outside).
void OrientTriangles(Mesh& m) {
  // For a, b, c at (0,0,0), (1,0,0), (1,0,1) with normals up, the cross product is (0,-1,0) and
  // the dot product -3, so b and c swap. Triangles without area give 0 and stay as they are.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

// A grid of (cols+1) x (rows+1) vertices from a position function; quads split in two triangles.
template <class F>
void AddGrid(Mesh& m, int cols, int rows, F&& vertexAt) {
  // Offsets the indices, so several grids can share one mesh.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) m.vertices.push_back(vertexAt(c, r));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // For a single quad at base 0 the corners are 0, 1, 2, 3, giving triangles 0,1,3 and 0,3,2.
      uint32_t i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i1, i3, i0, i3, i2});
    }
}

// The six faces of a box: each as (normal axis, sign), with u and v axes.
struct Face {
  int axis;
  float sign;
  int u, v;
};
// Axes are Vec3 indices (0 is x): the first entry is the +x face, with u along z and v along y.
constexpr Face kFaces[6] = {{0, 1, 2, 1},  {0, -1, 2, 1}, {1, 1, 0, 2},
                            {1, -1, 0, 2}, {2, 1, 0, 1},  {2, -1, 0, 1}};

}  // namespace

Bounds Mesh::bounds() const {
  if (vertices.empty()) return Bounds{};
  // Starts from a real vertex, so the origin is not drawn into the bounds of a mesh that lies away
  // from it.
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

// Each face has its own four vertices, 24 in all, so normals are not shared across edges and the
// edges stay sharp.
std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  Vec3 h = size * 0.5f;
  for (const Face& f : kFaces) {
    AddGrid(*m, 1, 1, [&](int c, int r) {
      Vertex v;
      v.position[f.axis] = f.sign * h[f.axis];
      v.position[f.u] = (c ? 1.0f : -1.0f) * h[f.u];
      v.position[f.v] = (r ? 1.0f : -1.0f) * h[f.v];
      v.normal = Vec3(0);
      v.normal[f.axis] = f.sign;
      v.uv = Vec2(c, r);
      return v;
    });
  }
  OrientTriangles(*m);
  return m;
}

// Lays a grid on each face of the full-size cube, then pulls every point onto the surface that
// lies radius away from an inner box. A radius of 0 or less gives a plain Box, which also keeps
// the normalisation below from dividing by zero.
std::shared_ptr<Mesh> Mesh::RoundedBox(Vec3 size, float radius, int segments) {
  float smallest = std::min({size.x, size.y, size.z});
  radius = std::clamp(radius, 0.0f, smallest * 0.5f);
  segments = std::max(1, segments);
  if (radius <= 0) return Box(size);
  auto m = std::make_shared<Mesh>();
  Vec3 inner = size * 0.5f - Vec3(radius);
  // Grid coordinates along one axis of a face: the flat middle, and the rounded zones at both ends with
  // points spaced evenly in angle (each face covers half of an edge's quarter turn).
  auto axisCoords = [&](float halfInner) {
    std::vector<float> coords;
    for (int k = segments; k >= 1; --k)
      coords.push_back(-halfInner - radius * std::tan(k * kPi / 4 / segments));
    coords.push_back(-halfInner);
    coords.push_back(halfInner);
    for (int k = 1; k <= segments; ++k)
      coords.push_back(halfInner + radius * std::tan(k * kPi / 4 / segments));
    return coords;
  };
  for (const Face& f : kFaces) {
    std::vector<float> us = axisCoords(inner[f.u]), vs = axisCoords(inner[f.v]);
    AddGrid(*m, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, [&](int c, int r) {
      Vec3 onCube(0);
      onCube[f.axis] = f.sign * (inner[f.axis] + radius);
      onCube[f.u] = us[c];
      onCube[f.v] = vs[r];
      // The nearest point of the inner box. For size 1 and radius 0.1, the cube corner (0.5, 0.5,
      // 0.5) has its core at 0.4 on each axis and ends up at about 0.458. Over the flat middle
      // only the face's own axis differs, so the normal is straight.
      Vec3 core = glm::clamp(onCube, -inner, inner);
      Vertex v;
      v.normal = glm::normalize(onCube - core);
      v.position = core + v.normal * radius;
      v.uv = Vec2(float(c) / (us.size() - 1), float(r) / (vs.size() - 1));
      return v;
    });
  }
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  AddGrid(*m, segments, rings, [&](int c, int r) {
    // phi runs from the bottom pole (0) to the top pole (pi). The first and last columns coincide
    // but carry u 0 and 1, so a texture wraps without a smeared strip.
    float theta = float(c) / segments * 2 * kPi, phi = float(r) / rings * kPi;
    Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    return Vertex{n * radius, n, Vec2(float(c) / segments, float(r) / rings)};
  });
  OrientTriangles(*m);
  return m;
}

namespace {
// A fan around a centre vertex. The rim has its own vertices, as its normals point along y and not
// outwards like the side's; its last one repeats the first to close the fan.
void AddCap(Mesh& m, float y, float radius, int segments, float sign) {
  uint32_t center = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back(Vertex{Vec3(0, y, 0), Vec3(0, sign, 0), Vec2(0.5f)});
  for (int c = 0; c <= segments; ++c) {
    float theta = float(c) / segments * 2 * kPi;
    Vec3 p(std::cos(theta) * radius, y, std::sin(theta) * radius);
    m.vertices.push_back(
        Vertex{p, Vec3(0, sign, 0), Vec2(0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta))});
  }
  for (int c = 0; c < segments; ++c)
    m.indices.insert(m.indices.end(), {center, center + 1 + c, center + 2 + c});
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  float h = height * 0.5f;
  AddGrid(*m, segments, 1, [&](int c, int r) {
    float theta = float(c) / segments * 2 * kPi;
    Vec3 n(std::cos(theta), 0, std::sin(theta));
    return Vertex{Vec3(n.x * radius, r ? h : -h, n.z * radius), n, Vec2(float(c) / segments, float(r))};
  });
  AddCap(*m, h, radius, segments, 1);
  AddCap(*m, -h, radius, segments, -1);
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  // For the default radius 0.5 and height 2 this is 0.5. A height below twice the radius gives 0,
  // which leaves a sphere of the full radius.
  float half = std::max(0.0f, height * 0.5f - radius);
  int ringsPerEnd = std::max(2, segments / 4);
  // Rings from the bottom pole to the top pole; the two middle rings bound the straight part.
  int rows = ringsPerEnd * 2 + 1;
  AddGrid(*m, segments, rows, [&](int c, int r) {
    float theta = float(c) / segments * 2 * kPi;
    float phi;
    float offset;
    // With 8 rings per end, rings 8 and 9 are both at the equator (phi 90 degrees) but at offsets
    // -half and +half; the quads between them form the straight side.
    if (r <= ringsPerEnd) {
      phi = float(r) / ringsPerEnd * kPi * 0.5f;
      offset = -half;
    } else {
      phi = kPi * 0.5f + float(r - ringsPerEnd - 1) / ringsPerEnd * kPi * 0.5f;
      offset = half;
    }
    Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    return Vertex{n * radius + Vec3(0, offset, 0), n, Vec2(float(c) / segments, float(r) / rows)};
  });
  OrientTriangles(*m);
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int divisions) {
  auto m = std::make_shared<Mesh>();
  divisions = std::max(1, divisions);
  AddGrid(*m, divisions, divisions, [&](int c, int r) {
    float u = float(c) / divisions, v = float(r) / divisions;
    // size.y is the extent along z.
    return Vertex{Vec3((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y), Vec3(0, 1, 0), Vec2(u, v)};
  });
  OrientTriangles(*m);
  return m;
}

}  // namespace cf
