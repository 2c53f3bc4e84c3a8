#pragma once
// A material: the main colour and named colour and float properties read by the shaders.
//
// The glow shader reads "_GlowColor" and "_GlowPower" (the object's own glow), and "_GlowTextureColor"
// and "_GlowTextureStrengh" (the glow of its surface pattern). Every renderer owns its own instance, so
// changing one domino's colours never touches another's.
#include <map>
#include <string>

#include "engine/core/math.h"

namespace cf {

enum class Shader {
  Standard,  // lit colour
  Glow,      // lit colour plus glow that the glow post effect blooms
  Unlit,     // flat colour (lines, particles, backdrops)
};

struct Material {
  Material() = default;
  Material(Color main, Shader kind = Shader::Standard) : color(main), shader(kind) {}

  Color color{1, 1, 1, 1};
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  Shader shader = Shader::Standard;
  // Surface shading: 0 matt, 1 glossy.
  float smoothness = 0.3f;

  // "_Color" is the main colour; other names are kept in colors.
  void SetColor(const std::string& name, Color value);
  // Black (0,0,0,0) for a name never set.
  Color GetColor(const std::string& name) const;
  bool HasColor(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  // 0 for a name never set.
  float GetFloat(const std::string& name) const;
  bool HasFloat(const std::string& name) const;

  // A glow material with the given glow settings.
  static Material Glow(Color main, Color glow, float glowPower, Color glowTexture = {0, 0, 0, 1},
                       float glowTextureStrength = 0);
};

// Names of the glow shader's properties.
inline constexpr const char* kGlowColor = "_GlowColor";
inline constexpr const char* kGlowPower = "_GlowPower";
inline constexpr const char* kGlowTextureColor = "_GlowTextureColor";
inline constexpr const char* kGlowTextureStrength = "_GlowTextureStrengh";

// The light a glow material gives off (linear colour, before the bloom), from its properties.
Vec3 GlowEmission(const Material& material);

}  // namespace cf
