#pragma once
// FenceLight: the glowing strip along the fences, in one of four colours chosen at random for every
// new level and replay, switched off when the first domino falls.
//
// Only the fields are here so far; the behaviour (SetColor, LightOff) is to come.
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace cf {

class MeshRenderer;

class FenceLight : public Component {
 private:
  std::array<Color, 4> fenceGlowColor{{{0, 37 / 255.0f, 1, 1},
                                       {191 / 255.0f, 70 / 255.0f, 0, 1},
                                       {29 / 255.0f, 99 / 255.0f, 0, 1},
                                       {145 / 255.0f, 145 / 255.0f, 0, 1}}};
  Color black{0, 0, 0, 1};
  Ref<MeshRenderer> changeColor;
};

}  // namespace cf
