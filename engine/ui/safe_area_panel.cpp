/*
 * Converts the screen's safe area from pixels to canvas units and stretches the panel over it by
 * insets from its parent.
 */
#include "engine/ui/safe_area_panel.h"

#include "engine/core/object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cf {

void SafeAreaPanel::Fit() {
  auto* rect = object().GetComponent<RectTransform>();
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!rect || !canvas || rect->parentRect() == nullptr) return;
  // In the parent's units; the parent is assumed to cover the whole canvas.
  const float s = canvas->scaleFactor();
  const Rect safe = Screen::safeArea();
  const Rect parent = rect->parentRect()->CanvasRect();
  // At scale 2, a safe area starting 100 pixels up gives an inset of 50 units, plus the reserve.
  const float left = safe.x / s - parent.x, bottom = safe.y / s - parent.y + bottomReserve;
  const float right = parent.xMax() - safe.xMax() / s, top = parent.yMax() - safe.yMax() / s;
  rect->Stretch(left, bottom, right, top);
}

}  // namespace cf
