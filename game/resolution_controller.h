#pragma once
// ResolutionController: narrows a camera's viewport so that the picture keeps the shape of a
// standard resolution, with bands at the top and bottom (taller screens) or at the sides (wider).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/screen.h"

namespace cf {

class Camera;

// The viewport that keeps the standard's height-to-width ratio rate on a w x h screen; nothing when
// the screen's orientation is not the one the scene is laid out for (a square screen always fits).
std::optional<Rect> FittedViewport(float rate, bool isLandScape, int w, int h);

class ResolutionController : public Component {
 public:
  Vec2 standard_resolution{1080, 1920};
  Ref<cf::Camera> camera;
  bool isLandScape = false;

  void Awake() override;
  void Setting();

 private:
  float rate = 0;
};

}  // namespace cf
