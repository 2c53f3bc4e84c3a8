/*
 * Collects the visible texts and controls as rectangles in screen pixels, then tests them for
 * layout faults. The Walker goes down from each root canvas in drawing order and hands the scroll
 * clip and the faded alpha on to the children. CheckLayout takes the resulting list and holds each
 * element against the safe area, each text against its own box, and the elements against each
 * other. Text sizes come from UiSystem::TextPixels, which also follows the label's font and
 * alignment.
 */
#include "engine/ui/layout_check.h"

#include <algorithm>
#include <optional>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace cf {

namespace {

std::optional<Rect> Overlap(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that only touch do not overlap.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const Rect& inner, const Rect& outer, float tolerance) {
  return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
         inner.xMax() <= outer.xMax() + tolerance && inner.yMax() <= outer.yMax() + tolerance;
}

// An object counts as under itself, so a control and a text on the same object are not reported as
// a pair.
bool IsUnder(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

std::string PathOf(const Object& o) {
  std::string path = o.name;
  // Stops before the topmost object: Play under Menu under the canvas gives "Menu/Play".
  for (const Object* p = o.parent(); p && p->parent(); p = p->parent()) path = p->name + "/" + path;
  return path;
}

std::string Describe(const Rect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "(" + n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height) + ")";
}

// A picture as large as a screen and dark or opaque enough (a modal screen's backdrop): what is
// drawn before it under it is not read by the player.
bool IsCover(const Image& image, const Rect& px) {
  // Half the screen's area is enough: on 1000 x 2000 pixels a picture counts from 1,000,000 square
  // pixels.
  return image.sprite.empty() && image.color.a >= 0.7f && image.fillAmount >= 1 &&
         px.width * px.height >= 0.5f * Screen::width() * Screen::height();
}

struct Walker {
  Engine& engine;
  UiSystem& ui;
  std::vector<LayoutElement> elements;
  // The clip and alpha are passed by value, so what one object changes reaches its children but
  // not its siblings.
  void Visit(Object& o, std::optional<Rect> clip, float alpha) {
    if (!o.activeSelf()) return;
    if (auto* fade = o.GetComponent<FadeIn>(); fade && fade->isActiveAndEnabled()) alpha *= fade->alpha();
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (rt && alpha > 0.05f) {
      const Rect px = rt->ScreenRect();
      for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled() || g->color.a * alpha <= 0.05f) continue;
        // Runs before this object's own elements are added, so a cover removes only earlier ones,
        // and only those that lie wholly inside it.
        if (auto* image = dynamic_cast<Image*>(g); image && IsCover(*image, px)) {
          // Hidden from here on: everything drawn so far that this covers.
          std::erase_if(elements, [&](const LayoutElement& e) { return Inside(e.pixels, px, 0); });
        }
      }
      auto add = [&](Rect r, bool isText, const std::string& what) {
        if (clip) {
          auto seen = Overlap(r, *clip);
          if (!seen) return;
          r = *seen;
        }
        elements.push_back({&o, r, isText, PathOf(o) + what});
      };
      if (auto* s = o.GetComponent<Selectable>(); s && s->isActiveAndEnabled()) add(px, false, "");
      if (auto* t = o.GetComponent<Text>(); t && t->isActiveAndEnabled() && t->color.a * alpha > 0.05f)
        if (auto drawn = ui.TextPixels(engine, *t)) add(*drawn, true, " \"" + t->text + "\"");
    }
    if (auto* sv = o.GetComponent<ScrollView>(); sv && sv->isActiveAndEnabled())
      if (RectTransform* v = sv->viewRect()) {
        // Narrows the clip after the scroll view's own elements were added, so it applies to the
        // children only. With nothing left of the clip, no child can be seen and the visit ends.
        Rect view = v->ScreenRect();
        auto c = clip ? Overlap(*clip, view) : std::optional<Rect>(view);
        if (!c) return;
        clip = c;
      }
    for (auto& child : o.children()) Visit(*child, clip, alpha);
  }
};

}  // namespace

std::vector<LayoutElement> VisibleElements(Engine& engine, UiSystem& ui) {
  Walker walker{engine, ui, {}};
  for (Canvas* c : UiSystem::RootCanvases(engine)) walker.Visit(c->object(), std::nullopt, 1);
  // A member of a local is not moved by itself on return; without std::move the list would be
  // copied.
  return std::move(walker.elements);
}

std::vector<LayoutProblem> CheckLayout(Engine& engine, UiSystem& ui, const Rect& safeArea, float tolerance) {
  std::vector<LayoutProblem> problems;
  const std::vector<LayoutElement> elements = VisibleElements(engine, ui);
  for (size_t i = 0; i < elements.size(); ++i) {
    const LayoutElement& a = elements[i];
    if (!Inside(a.pixels, safeArea, tolerance))
      problems.push_back({LayoutProblem::OutsideSafeArea,
                          a.name + " " + Describe(a.pixels) + " leaves the safe area " + Describe(safeArea)});
    if (a.isText) {
      const Rect box = a.object->GetComponent<RectTransform>()->ScreenRect();
      const Text* t = a.object->GetComponent<Text>();
      // Measured again without the clip: a.pixels may be cut by a scroll view, and a text too big
      // for its box would then seem to fit.
      if (auto drawn = ui.TextPixels(engine, *t); drawn && !Inside(*drawn, box, tolerance))
        problems.push_back({LayoutProblem::TextTooBig,
                            a.name + " is " + Describe(*drawn) + ", more than its box " + Describe(box)});
    }
    // Starting after i compares each pair once.
    for (size_t j = i + 1; j < elements.size(); ++j) {
      const LayoutElement& b = elements[j];
      if (IsUnder(a.object, b.object) || IsUnder(b.object, a.object)) continue;
      auto both = Overlap(a.pixels, b.pixels);
      // Both sides must pass the tolerance: at 1, an overlap 40 wide and 1 high is let through.
      if (both && both->width > tolerance && both->height > tolerance)
        problems.push_back({LayoutProblem::Overlap, a.name + " " + Describe(a.pixels) + " overlaps " +
                                                        b.name + " " + Describe(b.pixels)});
    }
  }
  return problems;
}

}  // namespace cf
