/*
 * Paints the light's glow in a random colour from a fixed table and switches its object on or off;
 * Start makes the first draw.
 */
#include "playfield/fence_light.h"

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace cf {

// ---- The fence light -------------------------------------------------------------------------------

const std::array<Color, 4>& FenceLight::Colors() {
  static const std::array<Color, 4> colours{{
      {0, 37 / 255.0f, 1, 1},
      {191 / 255.0f, 70 / 255.0f, 0, 1},
      {29 / 255.0f, 99 / 255.0f, 0, 1},
      {145 / 255.0f, 145 / 255.0f, 0, 1},
  }};
  return colours;
}

FenceLight::FenceLight() : fenceGlowColor(Colors()) {}

void FenceLight::Start() {
  changeColor.Reset(object().GetComponent<MeshRenderer>());
  SetColor();
}

void FenceLight::SetColor() {
  // The 4 must match the size of the colour array.
  const int i = engine().random().Range(0, 4);
  // Covers a call that comes before Start has stored the renderer.
  if (!changeColor) changeColor.Reset(object().GetComponent<MeshRenderer>());
  if (changeColor) {
    changeColor->material().SetColor(kGlowColor, fenceGlowColor[i]);
    changeColor->material().SetColor(kGlowTextureColor, fenceGlowColor[i]);
  }
  // Brings the light back after LightOff.
  object().SetActive(true);
}

void FenceLight::LightOff() {
  object().SetActive(false);
}

}  // namespace cf
