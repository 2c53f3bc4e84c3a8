// Rect transforms and canvases: where interface objects land on the screen.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cf {

float Canvas::scaleFactor() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Without a usable reference size, one canvas unit is one pixel.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // The smaller ratio lets the whole reference area fit: 1080 x 1920 on a 1080 x 1440 screen gives
  // min(1, 0.75) = 0.75.
  if (expand) return std::min(w / referenceResolution.x, h / referenceResolution.y);
  // Blended as logarithms, so doubling and halving cancel out: ratios 2 and 0.5 with a match of
  // 0.5 give exp2(0) = 1.
  float byWidth = std::log2(w / referenceResolution.x), byHeight = std::log2(h / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return Vec2(Screen::width() / s, Screen::height() / s);
}

Rect Canvas::ToScreen(const Rect& r) const {
  float s = scaleFactor();
  return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  return p / scaleFactor();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = Vec2(0, 0);
  anchorMax = Vec2(1, 1);
  pivot = Vec2(0.5f, 0.5f);
  // With the anchors at the parent's corners the size delta is added to the parent's size, so
  // insets count as negative: left 20 and right 60 make it 80 narrower and move its centre 20 to
  // the left.
  sizeDelta = Vec2(-(left + right), -(bottom + top));
  anchoredPosition = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

RectTransform* RectTransform::parentRect() const {
  Object* p = object().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  for (Object* o = &object(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

Rect RectTransform::CanvasRect() const {
  // A canvas covers the whole screen in its own units.
  if (Canvas* own = object().GetComponent<Canvas>()) {
    Vec2 s = own->size();
    return Rect{0, 0, s.x, s.y};
  }
  // The reference rectangle is the parent's, else the whole canvas, else the screen. It is worked
  // out anew up the parents on each call, so a moved parent shows at once.
  Rect parent;
  if (RectTransform* p = parentRect()) {
    parent = p->CanvasRect();
  } else if (Canvas* c = canvas()) {
    Vec2 s = c->size();
    parent = Rect{0, 0, s.x, s.y};
  } else {
    parent = Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  }
  Vec2 origin(parent.x, parent.y), span(parent.width, parent.height);
  Vec2 lo = origin + anchorMin * span, hi = origin + anchorMax * span;
  Vec2 size = hi - lo + sizeDelta;
  // The anchored position runs from the anchors' reference point (between them, by the pivot) to
  // the pivot.
  Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  // In a parent 1000 wide at 0, with anchors and pivot at 0.5, position 10 and size 100, the pivot
  // lands at 510 and the left edge at 460.
  Vec2 corner = pivotAt - size * pivot;
  return Rect{corner.x, corner.y, size.x, size.y};
}

Vec2 RectTransform::size() const {
  Rect r = CanvasRect();
  return Vec2(r.width, r.height);
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  // Without a canvas the units are taken as pixels.
  if (Canvas* c = canvas()) return c->ToScreen(r);
  return r;
}

}  // namespace cf
