/*
 * Stores the points of a line and converts them to world space on request.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/transform.h"

namespace cf {

// Keeps the points that still fit, puts added ones at the origin, and treats a negative count as
// 0.
void LineRenderer::SetPositionCount(int count) {
  points_.resize(count > 0 ? count : 0, Vec3(0));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
  if (index < 0 || index >= positionCount()) return;
  points_[index] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return points_[index];
}

// Returns a copy, so later edits to the line do not show in it.
std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return points_;
  std::vector<Vec3> world;
  world.reserve(points_.size());
  for (const Vec3& p : points_) world.push_back(transform().TransformPoint(p));
  return world;
}

}  // namespace cf
