#pragma once
// Named layers (0 to 31) and the table of which layers collide. The table starts with the engine's
// own layers; a game defines the rest of its names at start.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cf {

class Layers {
 public:
  static constexpr int kCount = 32;
  // The engine's own layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
  Layers();

  void Define(int layer, const std::string& name);
  // -1 when no layer has this name.
  int NameToLayer(const std::string& name) const;
  const std::string& LayerToName(int layer) const;
  // A mask with the bits of the named layers.
  uint32_t Mask(const std::vector<std::string>& names) const;

  void SetCollides(int a, int b, bool collides);
  bool Collides(int a, int b) const;

 private:
  std::array<std::string, kCount> names_;
  std::array<uint32_t, kCount> collides_;
};

}  // namespace cf
