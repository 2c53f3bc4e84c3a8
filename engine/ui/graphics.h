#pragma once
// What interface objects show: coloured or textured pictures and text labels.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cf {

// Base of everything drawn on a canvas. A graphic with raycastTarget set catches the pointer.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

class Image : public Graphic {
 public:
  // A picture resource ("Sprites/Ball" reads Sprites/Ball.png); empty: a plain rectangle of the colour.
  std::string sprite;
  // Share shown, from the left (0 to 1).
  float fillAmount = 1;
  // Keep the picture's proportions inside the rectangle.
  bool preserveAspect = false;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 40;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
};

}  // namespace cf
