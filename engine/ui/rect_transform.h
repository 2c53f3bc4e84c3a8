#pragma once
// Where an interface object sits: a rectangle placed inside its parent's rectangle by anchors (fractions
// of the parent, min and max corners), a pivot (a fraction of its own size), an anchored position (from
// the anchor point to the pivot) and a size delta (its size beyond the anchors' span). Units are the
// canvas's reference units (1080 x 1920 for a portrait phone).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace cf {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};

  // Anchors both at the same point.
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
  // Stretches over the whole parent with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // This rectangle in its canvas's units, origin at the canvas's lower-left corner.
  Rect CanvasRect() const;
  // This rectangle in screen pixels, origin bottom-left.
  Rect ScreenRect() const;
  // Its size in canvas units.
  Vec2 size() const;

  // The canvas this object is drawn on (its own or the nearest parent's), nullptr when none.
  Canvas* canvas() const;
  // The rect transform of the parent object, nullptr at the top.
  RectTransform* parentRect() const;
};

}  // namespace cf
