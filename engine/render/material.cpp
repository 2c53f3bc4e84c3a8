/*
 * Keeps a material's properties by name and works out the light it gives off. "_Color" is routed
 * to the color field, so it never lands in the map, while other names go to the maps. Glow fills
 * in the four properties that GlowEmission later reads back.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace cf {

void Material::SetColor(const std::string& name, Color value) {
  if (name == "_Color")
    color = value;
  else
    colors[name] = value;
}

Color Material::GetColor(const std::string& name) const {
  if (name == "_Color") return color;
  auto it = colors.find(name);
  return it == colors.end() ? Color{} : it->second;
}

// True for "_Color" even if it was never set, as the field has a default.
bool Material::HasColor(const std::string& name) const {
  return name == "_Color" || colors.count(name) > 0;
}

void Material::SetFloat(const std::string& name, float value) {
  floats[name] = value;
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

// Tells a property set to 0 from one never set, which GetFloat cannot.
bool Material::HasFloat(const std::string& name) const {
  return floats.count(name) > 0;
}

Material Material::Glow(Color main, Color glow, float glowPower, Color glowTexture,
                        float glowTextureStrength) {
  Material m;
  m.shader = Shader::Glow;
  m.color = main;
  m.SetColor(kGlowColor, glow);
  m.SetFloat(kGlowPower, glowPower);
  m.SetColor(kGlowTextureColor, glowTexture);
  m.SetFloat(kGlowTextureStrength, glowTextureStrength);
  return m;
}

Vec3 GlowEmission(const Material& material) {
  if (material.shader != Shader::Glow) return Vec3(0);
  Color glow = material.GetColor(kGlowColor);
  Color tex = material.GetColor(kGlowTextureColor);
  // Glow power runs 0 to 2.5 and texture strength 0 to 10 in the game's settings; the texture's share
  // is scaled so both reach a similar brightness at the top of their ranges.
  float power = std::max(0.0f, material.GetFloat(kGlowPower));
  // Scaled by 0.25 below, so the top strength of 10 gives 2.5, the same as the top power. Negative
  // settings count as 0.
  float strength = std::max(0.0f, material.GetFloat(kGlowTextureStrength));
  return Vec3(glow.r, glow.g, glow.b) * power + Vec3(tex.r, tex.g, tex.b) * (strength * 0.25f);
}

}  // namespace cf
