/*
 * Runs the interface: finds what lies under the pointer, turns presses, drags, wheel steps and
 * typing into calls on the controls, and draws the canvases over the renderer's picture. Hit
 * testing and drawing use the same walk and the same scroll clips, so the graphic drawn last is
 * the one a tap meets first. BeginFrame handles the input; Draw only registers this object with
 * the renderer, and DrawOverlay does the drawing. The pressed control is kept between frames,
 * where it decides both the click and how the control is tinted and shrunk.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/font.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cf {

namespace {

// No clip yet means the whole screen, so b alone is the result. Rectangles that do not meet give a
// clip of zero width or height rather than none, because none would show everything.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

std::vector<Canvas*> UiSystem::RootCanvases(Engine& engine) {
  std::vector<Canvas*> roots;
  for (Component* c : engine.liveComponents()) {
    auto* canvas = dynamic_cast<Canvas*>(c);
    if (!canvas || !canvas->isActiveAndEnabled()) continue;
    // A canvas below another is left out: the walk from the outer one reaches its objects already,
    // and they would be visited twice.
    bool nested = false;
    for (Object* p = canvas->object().parent(); p && !nested; p = p->parent())
      nested = p->GetComponent<Canvas>();
    if (!nested) roots.push_back(canvas);
  }
  // Stable, so canvases with the same sortingOrder keep the order they have among the live
  // components.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

namespace {

// Visits every active object under the canvases in drawing order, with the clip of the scroll views
// around it (screen pixels). `leave` runs after an object's children.
template <class Visit, class Leave>
void Walk(Object& o, std::optional<Rect> clip, Visit& visit, Leave& leave) {
  // Returns before both visit and leave, so the two calls stay paired for whoever keeps a stack.
  if (!o.activeSelf()) return;
  // Comes before the clip is narrowed: a scroll view's own graphics are not cut by its viewport,
  // only its children are.
  visit(o, clip);
  if (auto* sv = o.GetComponent<ScrollView>(); sv && sv->isActiveAndEnabled())
    if (RectTransform* v = sv->viewRect()) clip = Intersect(clip, v->ScreenRect());
  for (auto& child : o.children()) Walk(*child, clip, visit, leave);
  leave(o);
}

template <class Visit>
void WalkAll(Engine& engine, Visit visit) {
  auto leave = [](Object&) {};
  for (Canvas* c : UiSystem::RootCanvases(engine)) Walk(c->object(), std::nullopt, visit, leave);
}

// Climbs from the object hit to the nearest enabled control, so a press on a button's picture or
// label finds the button. A control that is not interactable is still returned and so shields any
// control above it.
Selectable* SelectableOf(Object* o) {
  for (; o; o = o->parent())
    if (auto* s = o->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

ScrollView* ScrollViewOf(Object* o) {
  for (; o; o = o->parent())
    if (auto* s = o->GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

Graphic* TargetOf(Selectable& s) {
  if (Graphic* g = s.targetGraphic.Get()) return g;
  return s.object().GetComponent<Graphic>();
}

Color Tinted(Color c, Color t) {
  return Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

}  // namespace

UiSystem::UiSystem(std::string fontFile) : fontFile_(std::move(fontFile)) {}

UiSystem::~UiSystem() {
  // attached_ is a plain pointer; the lifetime token tells whether the renderer still exists and
  // may be called.
  if (attached_ && !attachedLife_.expired()) attached_->RemoveOverlay(this);
}

UiSystem* UiSystem::Of(Engine& engine) {
  return engine.GetModule<UiSystem>();
}

RectTransform* UiSystem::HitTest(Engine& engine, Vec2 point) const {
  RectTransform* top = nullptr;
  WalkAll(engine, [&](Object& o, const std::optional<Rect>& clip) {
    // A part scrolled out of its viewport cannot be hit, even though its rectangle still contains
    // the point.
    if (clip && !clip->Contains(point)) return;
    for (Graphic* g : o.GetComponents<Graphic>()) {
      if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
      RectTransform* rt = o.GetComponent<RectTransform>();
      if (rt && rt->ScreenRect().Contains(point)) top = rt;  // later in drawing order is on top
    }
  });
  return top;
}

Selectable* UiSystem::ControlAt(Engine& engine, Vec2 point) const {
  RectTransform* hit = HitTest(engine, point);
  return hit ? SelectableOf(&hit->object()) : nullptr;
}

std::optional<Vec2> UiSystem::TapPoint(Engine& engine, const Object& control) const {
  const RectTransform* rect = control.GetComponent<RectTransform>();
  if (!rect || !control.activeInHierarchy()) return std::nullopt;
  const Rect r = rect->ScreenRect();
  const Vec2 middle(r.x + r.width / 2, r.y + r.height / 2);
  // Asks the real hit test, so a control that is covered, scrolled away or not interactable at its
  // middle gives no point.
  const Selectable* reached = ControlAt(engine, middle);
  if (!reached || &reached->object() != &control || !reached->interactable) return std::nullopt;
  return middle;
}

void UiSystem::BeginFrame(Engine& engine) {
  // The hit test is handed to the input once per engine, not in each frame.
  if (engine_ != &engine) {
    engine_ = &engine;
    if (Input* in = Input::Of(engine)) {
      Engine* e = &engine;
      // Game code asks several times a frame; the answer for one point holds for the whole frame.
      in->SetUiHitTest([this, e](Vec2 p) {
        if (hitFrame_ != e->time().frameCount || hitPoint_ != p) {
          hitFrame_ = e->time().frameCount;
          hitPoint_ = p;
          hitAnswer_ = HitTest(*e, p) != nullptr;
        }
        return hitAnswer_;
      });
    }
  }
  Input* input = Input::Of(engine);
  if (!input) return;
  // The pointer goes first: a press elsewhere ends a field's editing before this frame's typing is
  // applied, and a field clicked in this frame already receives it.
  HandlePointer(engine, *input);
  HandleTyping(*input);
}

void UiSystem::HandlePointer(Engine& engine, Input& input) {
  Vec2 p(input.position());
  if (input.buttonDown(0)) {
    RectTransform* hit = HitTest(engine, p);
    Object* target = hit ? &hit->object() : nullptr;
    Selectable* control = SelectableOf(target);
    // A control that is not interactable cannot be pressed, but `control` still names it for the
    // focus check below.
    pressed_.Reset(control && control->interactable ? control : nullptr);
    // Set beside the pressed control: a press on a button in a scroll view may become a click or a
    // drag, and the distance moved decides.
    dragging_.Reset(ScrollViewOf(target));
    pressPosition_ = lastPosition_ = p;
    dragged_ = false;
    // A press anywhere but the focused field ends its editing.
    if (InputField* f = focused_.Get(); f && static_cast<Selectable*>(f) != control) {
      f->DeactivateInputField();
      focused_.Reset();
    }
  }
  if (input.button(0) && !input.buttonDown(0)) {
    // The distance is measured from the press, so a slow drag adds up. Without a scroll view under
    // the press it stays a click however far the pointer wanders, if it is released on the same
    // control.
    if (!dragged_ && glm::length(p - pressPosition_) > dragThreshold && dragging_) {
      // The press became a scroll: no click at the release.
      dragged_ = true;
      pressed_.Reset();
    }
    if (dragged_) {
      if (ScrollView* sv = dragging_.Get()) {
        float scale = 1;
        if (RectTransform* v = sv->viewRect())
          if (Canvas* c = v->canvas()) scale = c->scaleFactor();
        // The pointer moves in pixels and the content in canvas units: at scale 2, 30 pixels
        // scroll 15 units.
        sv->ScrollBy((p - lastPosition_) / scale);
      }
    }
    // Updated before the threshold is passed too, so the content does not jump by the distance
    // already covered when the scroll begins.
    lastPosition_ = p;
  }
  if (input.buttonUp(0)) {
    Selectable* pressed = pressed_.Get();
    // Cleared before the click runs, so a listener finds no press in progress.
    pressed_.Reset();
    dragging_.Reset();
    // interactable is asked again, as it may have changed while the pointer was held, and the
    // release must land on the control that was pressed.
    if (pressed && !dragged_ && pressed->interactable && ControlAt(engine, p) == pressed) {
      if (auto* b = dynamic_cast<Button*>(pressed)) {
        b->Click();
      } else if (auto* t = dynamic_cast<Toggle*>(pressed)) {
        t->Click();
      } else if (auto* f = dynamic_cast<InputField*>(pressed)) {
        f->ActivateInputField();
        focused_.Reset(f);
      }
    }
    dragged_ = false;
  }
  if (float wheel = input.scrollDelta(); wheel != 0) {
    // The wheel acts on what lies under the pointer now, with no press needed. A step of 1 at a
    // sensitivity of 60 moves the content down 60 units, towards its start.
    RectTransform* hit = HitTest(engine, p);
    if (ScrollView* sv = ScrollViewOf(hit ? &hit->object() : nullptr))
      sv->ScrollBy(Vec2(0, -wheel * sv->scrollSensitivity));
  }
}

void UiSystem::HandleTyping(Input& input) {
  InputField* f = focused_.Get();
  if (!f) return;
  // The field may have ended its editing by itself, for instance when it was disabled.
  if (!f->isFocused()) {
    focused_.Reset();
    return;
  }
  f->Type(input.typedText(), input.keyDown(Key::Backspace), input.keyDown(Key::Return));
  // Return ends the editing inside Type, so the field is let go in the same frame.
  if (!f->isFocused()) focused_.Reset();
}

void UiSystem::Draw(Engine& engine) {
  // Drawing happens inside the renderer's frame, over the 3D picture.
  engine_ = &engine;
  Renderer* r = Renderer::Of(engine);
  // Registers again when the renderer changed. The lifetime is checked as well because a new
  // renderer could lie at the old one's address.
  if (r != attached_ || attachedLife_.expired()) {
    if (attached_ && !attachedLife_.expired()) attached_->RemoveOverlay(this);
    attached_ = r;
    attachedLife_ = r ? r->lifetime() : std::weak_ptr<void>();
    if (r) r->AddOverlay(this);
  }
}

void UiSystem::OpenFonts(Engine& engine) {
  if (fontsOpened_) return;
  // Set before the work, so the files are looked for and the warnings logged only once.
  fontsOpened_ = true;
  std::filesystem::path file = fontFile_;
  if (file.empty()) file = engine.resources().root() / "Fonts" / "DejaVuSans.ttf";
  if (!std::filesystem::exists(file))
    engine.log().Warning("interface: no font at " + file.string() + ", labels are not drawn");
  // Created even when the file is missing, so FontOf has a font to return; its labels then come
  // back empty.
  font_ = std::make_unique<Font>(file.string());
  std::error_code ec;
  for (const std::string& candidate : displayFontFiles)
    if (std::filesystem::exists(candidate, ec)) {
      display_ = std::make_unique<Font>(candidate);
      break;
    }
  if (!display_) {
    std::string tried;
    for (const std::string& c : displayFontFiles) tried += (tried.empty() ? "" : ", ") + c;
    engine.log().Warning("interface: no display font (" +
                         (tried.empty() ? std::string("none named") : tried) +
                         "), titles and numbers use the body font");
  }
}

Font& UiSystem::FontOf(Engine& engine, const Text& text) {
  OpenFonts(engine);
  // usable() turns false only after an opening has failed; from then on, titles fall back to the
  // body font.
  if (text.face == FontFace::Display && display_ && display_->usable()) return *display_;
  return *font_;
}

void UiSystem::TextLayout(const Text& text, const Rect& px, int& pixelSize, int& wrap) const {
  const RectTransform* rt = text.object().GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  float scale = canvas ? canvas->scaleFactor() : 1;
  // 40 units at a scale of 1.5 are 60 pixels. At least 1, because Font draws nothing at a size of
  // 0.
  pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
  // Lines wrap between words at the label's width; a single word is never split.
  bool words = text.text.find(' ') != std::string::npos;
  wrap = words ? std::max(1, static_cast<int>(px.width)) : 0;
}

std::optional<Rect> UiSystem::TextPixels(Engine& engine, const Text& text) {
  const RectTransform* rt = text.object().GetComponent<RectTransform>();
  if (!rt || text.text.empty()) return std::nullopt;
  Rect px = rt->ScreenRect();
  int pixelSize = 0, wrap = 0;
  TextLayout(text, px, pixelSize, wrap);
  int a = static_cast<int>(text.alignment);
  // TextAnchor runs row by row through a 3 x 3 grid: LowerCenter is 7, so column 7 % 3 = 1
  // (centre) and row 7 / 3 = 2 (bottom). The column also serves as the font's line alignment.
  int column = a % 3, row = a / 3;
  Font::Extent e = FontOf(engine, text).Measure(text.text, pixelSize, wrap, column, text.bold);
  if (e.right <= e.left || e.height <= 0) return std::nullopt;
  // With 100 pixels to spare, columns 0, 1 and 2 start the picture 0, 50 and 100 pixels in.
  float x = std::round(px.x + (px.width - e.width) * 0.5f * column);
  // Measured down from the top edge, as y grows upwards: row 0 touches the top, and row 2 comes
  // out at px.y.
  float y = std::round(px.yMax() - e.height - (px.height - e.height) * 0.5f * row);
  // Only the ink's columns count, since a wrapped picture is wider than its words.
  return Rect{x + e.left, y, float(e.right - e.left), float(e.height)};
}

namespace {

// Where a subtree is drawn: its rectangles scaled and moved (p' = p * scale + shift) and its colours
// faded.
struct DrawState {
  float scale = 1;
  Vec2 shift{0};
  float alpha = 1;
  Rect Apply(const Rect& r) const {
    return Rect{r.x * scale + shift.x, r.y * scale + shift.y, r.width * scale, r.height * scale};
  }
};

}  // namespace

void UiSystem::DrawOverlay(Renderer& renderer) {
  // The engine is known only after BeginFrame or Draw has run.
  if (!engine_) return;
  Engine& engine = *engine_;
  OpenFonts(engine);
  long long frame = engine.time().frameCount;
  // Gathered before the walk: a control may tint a graphic on another object, which could be drawn
  // before the control is reached.
  std::unordered_map<const Graphic*, Color> tints;
  for (Component* c : engine.liveComponents())
    if (auto* s = dynamic_cast<Selectable*>(c); s && s->isActiveAndEnabled())
      if (Graphic* g = TargetOf(*s)) tints[g] = s->tint(pressed_.Get() == s && !dragged_);
  Selectable* pressedNow = dragged_ ? nullptr : pressed_.Get();

  std::optional<Rect> currentClip;
  auto setClip = [&](const std::optional<Rect>& clip) {
    if (clip == currentClip) return;
    currentClip = clip;
    renderer.SetClip2D(clip);
  };
  // One state per object on the current path: visit pushes, leave pops, so the last entry is the
  // parent's when a child is visited. The first entry changes nothing.
  std::vector<DrawState> states{DrawState{}};
  auto visit = [&](Object& o, const std::optional<Rect>& clip) {
    DrawState state = states.back();
    RectTransform* rt = o.GetComponent<RectTransform>();
    float scale = 1;
    if (Canvas* canvas = rt ? rt->canvas() : nullptr) scale = canvas->scaleFactor();
    if (auto* fade = o.GetComponent<FadeIn>(); fade && fade->isActiveAndEnabled()) {
      state.alpha *= fade->alpha();
      // The offset is in canvas units, so it is multiplied by the canvas scale and by any
      // shrinking of a parent. Subtracting starts the object low, and it rises as the offset falls
      // to 0.
      state.shift.y -= fade->offset() * scale * state.scale;
    }
    if (pressedNow && rt && static_cast<Component*>(pressedNow) != nullptr && &pressedNow->object() == &o) {
      // A pressed control shrinks a little about its centre, everything on it with it.
      Rect r = state.Apply(rt->ScreenRect());
      Vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
      state.scale *= pressedScale;
      // Keeps the centre in place: with a pressedScale of 0.9 and a centre at 200, an edge at 100
      // goes to 90 + 20 = 110.
      state.shift = state.shift * pressedScale + c * (1 - pressedScale);
    }
    // Pushed before the return below, so leave has an entry to pop for an object without a
    // rectangle too.
    states.push_back(state);
    if (!rt) return;
    for (Graphic* g : o.GetComponents<Graphic>()) {
      if (!g->isActiveAndEnabled()) continue;
      Rect px = rt->ScreenRect();
      Color color = g->color;
      if (auto it = tints.find(g); it != tints.end()) color = Tinted(color, it->second);
      color.a *= state.alpha;
      if (color.a <= 0) continue;
      // Set only once something will be drawn, so skipped graphics cause no clip changes.
      setClip(clip);
      if (auto* img = dynamic_cast<Image*>(g)) {
        std::shared_ptr<Texture> tex;
        if (!img->sprite.empty())
          tex = renderer.LoadTexture(engine, img->sprite, static_cast<int>(std::ceil(px.width)),
                                     static_cast<int>(std::ceil(px.height)));
        if (tex && img->preserveAspect && tex->height() > 0 && px.height > 0) {
          // Shrinks the longer side and centres the rest: a 2:1 picture in a 100 x 100 rectangle
          // becomes 50 high and moves up 25.
          float want = float(tex->width()) / tex->height(), have = px.width / px.height;
          if (have > want) {
            float w = px.height * want;
            px.x += (px.width - w) * 0.5f;
            px.width = w;
          } else {
            float h = px.width / want;
            px.y += (px.height - h) * 0.5f;
            px.height = h;
          }
        }
        float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
        // The texture's share is cut by the same fill in the draw call below, so a half-filled
        // picture shows its left half instead of being squeezed.
        px.width *= fill;
        Rect drawn = state.Apply(px);
        const float toPixels = scale * state.scale;
        if (img->shadow > 0 && img->cornerRadius >= 0) {
          // A soft shadow under the shape, a little lower, as if lit from above.
          const float soft = img->shadow * toPixels;
          // Grown by `soft` on each side and moved down by 0.4 of it; the radius grows as well, so
          // the corners keep following the shape's.
          Rect s{drawn.x - soft, drawn.y - soft * 1.4f, drawn.width + 2 * soft, drawn.height + 2 * soft};
          Shape2D shadow;
          shadow.radius = img->cornerRadius * toPixels + soft;
          shadow.softness = soft;
          renderer.DrawShape2D(s, Color{0, 0, 0, 0.45f * color.a}, shadow);
        }
        Shape2D shape;
        if (img->cornerRadius >= 0) {
          shape.radius = img->cornerRadius * toPixels;
          shape.border = img->border * toPixels;
          shape.borderColor = img->borderColor;
          // The fill colour was faded above; the border has its own colour and must be faded
          // separately.
          shape.borderColor.a *= state.alpha;
          shape.shade = img->shade;
        }
        renderer.DrawShape2D(drawn, color, shape, tex.get(), Rect{0, 0, fill, 1});
      } else if (auto* text = dynamic_cast<Text*>(g)) {
        int pixelSize = 0, wrap = 0;
        TextLayout(*text, px, pixelSize, wrap);
        int a = static_cast<int>(text->alignment);
        int column = a % 3, row = a / 3;
        const TextImage* ti =
            FontOf(engine, *text).Render(renderer, text->text, pixelSize, wrap, column, text->bold, frame);
        if (!ti || !ti->texture) continue;
        float x = px.x + (px.width - ti->width) * 0.5f * column;
        float y = px.yMax() - ti->height - (px.height - ti->height) * 0.5f * row;
        Rect drawn = state.Apply(Rect{x, y, float(ti->width), float(ti->height)});
        // Whole pixels keep the letters sharp at their drawn size; a shrunk label is resampled
        // anyway.
        if (state.scale == 1) drawn.x = std::round(drawn.x), drawn.y = std::round(drawn.y);
        renderer.DrawQuad2D(drawn, color, ti->texture.get());
      }
    }
  };
  auto leave = [&](Object&) { states.pop_back(); };
  for (Canvas* c : RootCanvases(engine)) Walk(c->object(), std::nullopt, visit, leave);
  // Lifts the last clip, so nothing drawn afterwards is cut by it.
  setClip(std::nullopt);
  // Cleans up every 120 frames and keeps labels used in the last 240, so text that comes and goes
  // briefly is not drawn anew.
  if (frame % 120 == 0) {
    font_->Forget(frame - 240);
    if (display_) display_->Forget(frame - 240);
  }
}

}  // namespace cf
