/*
 * Places the children in rows centred on the content, then grows the content's height to fit them.
 */
#include "economy/shop_grid.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void ShopGrid::Arrange() {
  Object& content = object();
  const int cols = std::max(1, columns);
  const size_t count = content.childCount();
  const float rowWidth = cols * cellSize.x + (cols - 1) * spacing.x;
  for (size_t i = 0; i < count; ++i) {
    auto* rect = content.GetChild(i)->GetComponent<RectTransform>();
    if (!rect) continue;
    const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = cellSize;
    // Positions are cell centres: with the default sizes a row is 940 wide, so columns sit at
    // -360, -120, 120 and 360, and the first row at -160.
    rect->anchoredPosition = {-rowWidth / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x),
                              -padding - cellSize.y / 2 - row * (cellSize.y + spacing.y)};
  }
  if (auto* own = content.GetComponent<RectTransform>()) {
    // The content hangs from the top of its list and grows downwards.
    own->pivot.y = 1;
    // Rounds up: 5 items in 4 columns make 2 rows, 604 high by default. A taller content keeps its
    // height.
    const int rows = static_cast<int>((count + cols - 1) / cols);
    const float height = 2 * padding + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    own->sizeDelta.y = std::max(own->sizeDelta.y, height);
  }
}

}  // namespace cf
