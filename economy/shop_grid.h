#pragma once
// ShopGrid: lays the items of a shop list out in rows, left to right and top to bottom, and makes
// the list's content as tall as its rows so the scroll view reaches the last one. The shop calls
// Arrange once its items are built.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cf {

// The item templates of the shop grids.
inline constexpr const char* kBallItemPath = "Shop/BallItem";
inline constexpr const char* kDominoItemPath = "Shop/DominoItem";

class ShopGrid : public Component {
 public:
  int columns = 4;
  Vec2 cellSize{220, 260};
  Vec2 spacing{20, 24};
  float padding = 30;

  void Arrange();
};

}  // namespace cf
