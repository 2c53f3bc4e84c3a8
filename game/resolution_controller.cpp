/*
 * Computes a centred viewport of fixed shape and puts it on the camera when the component awakes.
 */
#include "game/resolution_controller.h"

#include "engine/render/camera.h"

namespace cf {

std::optional<Rect> FittedViewport(float rate, bool isLandScape, int w, int h) {
  if (h > w && isLandScape) return std::nullopt;
  if (h < w && !isLandScape) return std::nullopt;
  const float a = static_cast<float>(h) / static_cast<float>(w);
  // For rate 1.778 on a 1080 x 2400 screen, a is 2.222: height 0.8, with a band of 0.1 above and
  // below.
  if (a > rate) return Rect{0, (1 - rate / a) * 0.5f, 1, rate / a};
  return Rect{(1 - a / rate) * 0.5f, 0, a / rate, 1};
}

void ResolutionController::Awake() {
  rate = standard_resolution.y / standard_resolution.x;
  Setting();
}

void ResolutionController::Setting() {
  auto viewport = FittedViewport(rate, isLandScape, Screen::width(), Screen::height());
  if (viewport && camera) camera->viewport = *viewport;
}

}  // namespace cf
