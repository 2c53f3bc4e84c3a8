#pragma once
// FenceLight, on the light along the fences: glows in one of four colours drawn at random at every
// level and replay, and goes off when the first domino of the play falls.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace cf {

class MeshRenderer;

class FenceLight : public Component {
 public:
  FenceLight();

 private:
  std::array<Color, 4> fenceGlowColor;
  Color black{0, 0, 0, 1};
  Ref<MeshRenderer> changeColor;

 public:
  // Picks a colour at random and shows the light.
  void SetColor();
  // Hides the light (deactivates its object).
  void LightOff();

  void Start() override;

  static const std::array<Color, 4>& Colors();
};

}  // namespace cf
