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

  // Drawn as a shape of the interface kit instead of a plain rectangle (canvas units): a corner
  // radius (below 0: square corners; half the shorter side: a pill or a circle), an inner border,
  // a vertical shade (light from above) and a soft shadow under it.
  float cornerRadius = -1;
  float border = 0;
  Color borderColor{1, 1, 1, 0};
  float shade = 0;
  float shadow = 0;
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

// The body font serves small text; the display font serves titles and numbers.
enum class FontFace { Body, Display };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 40;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  FontFace face = FontFace::Body;
};

// Fades (and slides) an interface object and everything under it in when it is shown: its alpha
// goes from 0 to 1 over `duration` seconds of frame time, and it rises by `slide` canvas units as it
// comes in. The interface draws every colour under it times `alpha()`.
class FadeIn : public Component {
 public:
  float duration = 0.2f;
  float slide = 0;
  // 0 when just shown, 1 when in.
  float progress() const { return progress_; }
  float alpha() const;
  // Canvas units still to rise.
  float offset() const;

  void OnEnable() override { progress_ = duration > 0 ? 0.0f : 1.0f; }
  void Update() override;

 private:
  float progress_ = 1;
};

}  // namespace cf
