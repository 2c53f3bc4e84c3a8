#pragma once
// The layout check: what a player sees of the interface at this moment, and what is wrong with it.
// It looks at every visible text (where its pixels land) and every visible control (its rectangle),
// clipped by their scroll views and left out where an opaque screen drawn later covers them, and
// finds:
//   - two of them that overlap, unless one lies inside the other's object (a label on its button,
//     a button on its own panel);
//   - one that leaves the screen's safe area;
//   - a text whose drawn size does not fit its own box.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace cf {

class Engine;
class Object;
class UiSystem;

struct LayoutElement {
  Object* object = nullptr;
  Rect pixels;          // screen pixels, clipped by its scroll views
  bool isText = false;  // else a control
  std::string name;     // its path under the canvas, and the text it shows
};

struct LayoutProblem {
  enum Kind { Overlap, OutsideSafeArea, TextTooBig } kind;
  std::string what;  // one line for a failure message
};

std::vector<LayoutElement> VisibleElements(Engine& engine, UiSystem& ui);
// Overlaps and areas below `tolerance` pixels on either side are not counted.
std::vector<LayoutProblem> CheckLayout(Engine& engine, UiSystem& ui, const Rect& safeArea,
                                       float tolerance = 1);

}  // namespace cf
