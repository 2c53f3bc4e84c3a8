/*
 * Keeps a name and a 32-bit row of collision bits per layer; layer numbers outside 0 to 31 are
 * ignored on writes and read as an empty name or as not colliding.
 */
#include "engine/core/layers.h"

namespace cf {

Layers::Layers() {
  // Every pair starts out colliding, so pairs are switched off as needed.
  collides_.fill(0xffffffffu);
  Define(0, "Default");
  Define(1, "TransparentFX");
  Define(2, "Ignore Raycast");
  Define(4, "Water");
  Define(5, "UI");
}

void Layers::Define(int layer, const std::string& name) {
  if (layer >= 0 && layer < kCount) names_[layer] = name;
}

int Layers::NameToLayer(const std::string& name) const {
  // Undefined layers hold empty names, so an empty query would otherwise match the first of them
  // (3 after the constructor).
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < kCount ? names_[layer] : none;
}

uint32_t Layers::Mask(const std::vector<std::string>& names) const {
  uint32_t mask = 0;
  for (auto& n : names) {
    int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void Layers::SetCollides(int a, int b, bool collides) {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
  if (collides) {
    // Both rows change together, so Collides gives the same answer in either order.
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
}

bool Layers::Collides(int a, int b) const {
  if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
  return (collides_[a] >> b) & 1u;
}

}  // namespace cf
