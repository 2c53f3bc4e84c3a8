#pragma once
// The root of an interface tree: scales its reference resolution to the screen, the way a phone game's
// layout keeps its proportions on every screen.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace cf {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 scales by width, 1 by height, between: a blend (logarithmic, as phone layouts expect).
  float matchWidthOrHeight = 0;
  // Instead: the largest scale at which the whole reference resolution fits on the screen, so a
  // screen wider than the reference shows it whole with room at the sides (matchWidthOrHeight is
  // then unused).
  bool expand = false;
  // Canvases with higher sorting order are drawn over (and take pointer input before) lower ones.
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas's size in its own units (the screen divided by the scale factor).
  Vec2 size() const;
  // Canvas units to screen pixels and back.
  Rect ToScreen(const Rect& canvasRect) const;
  Vec2 ScreenToCanvas(Vec2 screenPoint) const;
};

}  // namespace cf
