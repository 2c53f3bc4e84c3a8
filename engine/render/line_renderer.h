#pragma once
// A line through a list of world points, drawn as a flat ribbon facing the camera.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cf {

class LineRenderer : public Component {
 public:
  float width = 0.05f;  // world units
  Color color{1, 1, 1, 1};
  // How much of the colour blooms in the glow (0: none).
  float glow = 0;
  // Drawn as a ribbon with a bright core and soft edges instead of a flat band.
  bool ribbon = false;
  // Points are in world space; when false they are in the object's local space.
  bool useWorldSpace = true;

  void SetPositionCount(int count);
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Out-of-range indices are ignored (and read as the origin), as a bad index must not crash a frame.
  void SetPosition(int index, const Vec3& position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& positions) { points_ = positions; }
  const std::vector<Vec3>& positions() const { return points_; }
  // The points in world space.
  std::vector<Vec3> WorldPositions() const;

 private:
  std::vector<Vec3> points_;
};

}  // namespace cf
