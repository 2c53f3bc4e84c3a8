/*
 * Builds interface parts as engine objects carrying rectangle, image, text, button and toggle
 * components, and returns a reference so the caller can go on adjusting the part. Node makes the
 * placed rectangle under the labels, panels, icons, buttons and switches, while Backdrop makes its
 * own stretched one. Title goes through Label, and both kinds of button take their colours from
 * ButtonFace and so from ToneColor. The two components at the end work per frame instead: CountUp
 * rewrites its label's text, and KeepBeside copies a leader's rectangle.
 */
#include "content/kit.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace cf::content::kit {

namespace {
// Moves each channel the share k of its way to 1 and keeps alpha, so the result stays in range for
// k in 0..1. Red 0.18 with k 0.45 gives 0.18 + 0.82 * 0.45 = 0.549.
Color Lighter(Color c, float k) {
  return Color{c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}
}  // namespace

Color ToneColor(Tone tone) {
  switch (tone) {
    case Tone::Primary:
      return Color{0.18f, 0.56f, 1.0f, 1};
    case Tone::Positive:
      return Color{0.16f, 0.80f, 0.52f, 1};
    case Tone::Reward:
      return Color{1.0f, 0.58f, 0.16f, 1};
    case Tone::Plain:
      break;
  }
  // Plain breaks out of the switch to here, so a value outside the enum gets the plain colour too.
  return Color{0.30f, 0.30f, 0.52f, 1};
}

Object& Node(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  Object& o = e.CreateObject(name, parent);
  o.layer = e.layers().NameToLayer("UI");
  auto& rect = o.AddComponent<RectTransform>();
  // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta
  // below is its whole size.
  rect.SetAnchors(anchor, anchor);
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

Text& Label(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize) {
  Object& o = Node(e, name, parent, anchor, position, size);
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = kText;
  return label;
}

Text& Title(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize) {
  Text& t = Label(e, name, parent, anchor, position, size, text, fontSize);
  t.face = FontFace::Display;
  return t;
}

Image& Panel(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             Color fill, float radius) {
  Object& o = Node(e, name, parent, anchor, position, size);
  auto& image = o.AddComponent<Image>();
  image.color = fill;
  image.cornerRadius = radius;
  image.border = 4;
  image.borderColor = kPanelLine;
  image.shade = 0.12f;
  image.shadow = 24;
  return image;
}

Image& Icon(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& picture, Color tint) {
  auto& image = Node(e, name, parent, anchor, position, size).AddComponent<Image>();
  image.sprite = picture;
  image.color = tint;
  image.preserveAspect = true;
  // An icon lies over buttons and rows, so it must not take the pointer from them.
  image.raycastTarget = false;
  return image;
}

namespace {
// Scales the corners with the height up to a cap: a height of 100 gives a radius of 34, and from
// about 130 on it stays 44. The border is a lighter shade of the fill, so a new tone needs only
// its one colour.
void ButtonFace(Image& image, Tone tone, float height) {
  const Color c = ToneColor(tone);
  image.color = c;
  image.cornerRadius = std::min(44.0f, height * 0.34f);
  image.border = 5;
  image.borderColor = Lighter(c, 0.45f);
  image.shade = 0.45f;
  image.shadow = 16;
}
}  // namespace

Button& MakeButton(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& caption, const std::string& icon, Tone tone,
                   std::function<void()> onClick) {
  Object& o = Node(e, name, parent, anchor, position, size);
  ButtonFace(o.AddComponent<Image>(), tone, size.y);
  auto& button = o.AddComponent<Button>();
  button.pressedColor = Color{0.85f, 0.85f, 0.85f, 1};
  // An empty function is not added as a listener, since calling one would throw.
  if (onClick) button.AddListener(std::move(onClick));
  const float iconSide = size.y * 0.54f, pad = size.y * 0.22f;
  const bool withIcon = !icon.empty();
  if (!caption.empty()) {
    // Places are measured from the left edge. For a 300 x 100 button with an icon, pad is 22 and
    // the icon 54 wide, so the caption starts at 89.2, is 188.8 wide and has its centre at 183.6,
    // leaving one pad free on the right. Without an icon it starts at 22 and is 256 wide.
    const float left = withIcon ? pad + iconSide + pad * 0.6f : pad;
    const float width = size.x - left - pad;
    auto& text =
        Title(e, "Caption", &o, {0, 0.5f}, {left + width * 0.5f, -size.y * 0.02f}, {width, size.y * 0.8f},
              caption, static_cast<int>(std::clamp(size.y * 0.36f, 28.0f, 60.0f)));
    (void)text;
  }
  // The icon is made after the caption because callers may rely on the child order given in the
  // header.
  if (withIcon) {
    const Vec2 at = caption.empty() ? Vec2(size.x * 0.5f, 0) : Vec2(pad + iconSide * 0.5f, 0);
    Icon(e, "Icon", &o, {0, 0.5f}, at, {iconSide, iconSide}, icon);
  }
  return button;
}

Button& RoundButton(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position,
                    float diameter, const std::string& icon, const std::string& caption, Tone tone,
                    std::function<void()> onClick) {
  // With a caption the box grows by 44 below the face. A diameter of 120 gives a box of 120 x 164,
  // the face centred 60 below its top and the caption 18 above its bottom.
  const float captionHeight = caption.empty() ? 0 : 44;
  Object& o = Node(e, name, parent, anchor, position, {diameter, diameter + captionHeight});
  // The button's own picture catches the pointer over its face and its caption.
  auto& hit = o.AddComponent<Image>();
  // Alpha 0 keeps this picture unseen while it still serves as the pointer's target.
  hit.color = Color{0, 0, 0, 0};
  auto& button = o.AddComponent<Button>();
  if (onClick) button.AddListener(std::move(onClick));
  Object& face = Node(e, "Face", &o, {0.5f, 1}, {0, -diameter * 0.5f}, {diameter, diameter});
  auto& faceImage = face.AddComponent<Image>();
  ButtonFace(faceImage, tone, diameter);
  // Must follow ButtonFace, which sets a smaller radius; half the diameter makes the square face a
  // circle.
  faceImage.cornerRadius = diameter * 0.5f;
  faceImage.raycastTarget = false;
  // The root picture is invisible, so the pressed tint has to go to the face to be seen.
  button.targetGraphic = &faceImage;
  button.pressedColor = Color{0.85f, 0.85f, 0.85f, 1};
  Icon(e, "Icon", &face, {0.5f, 0.5f}, {0, 0}, {diameter * 0.56f, diameter * 0.56f}, icon);
  if (!caption.empty()) {
    auto& t = Title(e, "Caption", &o, {0.5f, 0}, {0, captionHeight * 0.5f - 4},
                    {diameter + 40, captionHeight}, caption, 30);
    t.color = kSoftText;
  }
  return button;
}

// Lays the row out from both ends: the icon and caption from the left, the track from the right.
// At width 900 the caption spans 140 to 580 and the track 660 to 860. The caption's width is width
// - 460, so the row must be wider than that.
Toggle& Switch(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, float width,
               const std::string& caption, const std::string& icon) {
  const float h = 130;
  Object& o = Node(e, name, parent, anchor, position, {width, h});
  auto& row = o.AddComponent<Image>();
  row.color = kSlotFill;
  row.cornerRadius = 36;
  row.shade = 0.15f;
  auto& toggle = o.AddComponent<Toggle>();
  toggle.pressedColor = Color{0.9f, 0.9f, 0.9f, 1};
  Icon(e, "Icon", &o, {0, 0.5f}, {80, 0}, {72, 72}, icon, kSoftText);
  Title(e, "Label", &o, {0, 0.5f}, {140 + (width - 460) * 0.5f, 0}, {width - 460, 90}, caption, 46)
      .alignment = TextAnchor::MiddleLeft;
  // The switch: a lit track with the knob on the right, or a dim one with the knob on the left.
  auto track = [&](const char* lookName, bool on) -> Object& {
    Object& look = Node(e, lookName, &o, {1, 0.5f}, {-140, 0}, {200, 90});
    auto& t = look.AddComponent<Image>();
    t.color = on ? ToneColor(Tone::Positive) : Color{0.26f, 0.27f, 0.40f, 1};
    t.cornerRadius = 45;
    t.shade = 0.3f;
    t.raycastTarget = false;
    auto& knob = Node(e, "Knob", &look, {on ? 1.0f : 0.0f, 0.5f}, {on ? -45.0f : 45.0f, 0}, {74, 74})
                     .AddComponent<Image>();
    knob.color = on ? kText : Color{0.70f, 0.72f, 0.85f, 1};
    knob.cornerRadius = 37;
    knob.shade = 0.3f;
    knob.shadow = 6;
    knob.raycastTarget = false;
    auto& word = Title(e, "State", &look, {on ? 0.0f : 1.0f, 0.5f}, {on ? 62.0f : -62.0f, 0}, {90, 60},
                       on ? "ON" : "OFF", 30);
    word.color = on ? kText : kSoftText;
    return look;
  };
  toggle.onLook = &track("On", true);
  toggle.offLook = &track("Off", false);
  return toggle;
}

Object& Backdrop(Engine& e, Object* parent, Color colour) {
  Object& o = e.CreateObject("Backdrop", parent);
  o.layer = parent->layer;
  // Negative insets push the edges out beyond the parent. The parent must not be null, as its
  // layer is read above.
  o.AddComponent<RectTransform>().Stretch(-1000, -2000, -1000, -2000);
  o.AddComponent<Image>().color = colour;
  return o;
}

}  // namespace cf::content::kit

namespace cf::content {

namespace {
// Accepts digits only, so signs, spaces and separators are refused, and out is left untouched on
// failure. Nine digits is the limit because 999999999 still fits an int while ten digits may not.
bool ParseWhole(const std::string& text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}
}  // namespace

void CountUp::OnEnable() {
  elapsed_ = 0;
  // Any non-empty label now differs from shown_, so the next Update takes its number as the
  // target.
  shown_.clear();
}

// Tells its own writes from outside ones by comparing the label with shown_, the last text written
// here. Setting the very number on display therefore does not restart the count, and text that is
// not a whole number is left as it stands.
void CountUp::Update() {
  Text* t = object().GetComponent<Text>();
  if (!t) return;
  // A text set from outside (a new number) starts the count again.
  if (t->text != shown_) {
    int value = 0;
    if (!ParseWhole(t->text, value)) return;
    target_ = value;
    elapsed_ = 0;
  }
  if (elapsed_ >= seconds && t->text == std::to_string(target_)) return;
  elapsed_ += engine().time().deltaTime;
  // Capped at 1 so that a long frame cannot overshoot; with seconds at 0 or less the full number
  // comes at once.
  const float share = seconds > 0 ? std::min(1.0f, elapsed_ / seconds) : 1.0f;
  // Eases out, fast first and slow at the end. For a target of 100 over 0.8 seconds, 0.4 seconds
  // gives share 0.5, eased 0.75 and the text 75.
  const float eased = 1 - (1 - share) * (1 - share);
  t->text = std::to_string(static_cast<int>(std::lround(target_ * eased)));
  shown_ = t->text;
}

}  // namespace cf::content

namespace cf::content {

// Runs on enable and on every update, so it follows a leader that moves later. Without a leader or
// a rectangle of its own it changes nothing.
void KeepBeside::Place() {
  RectTransform* own = object().GetComponent<RectTransform>();
  RectTransform* other = leader.Get();
  if (!own || !other) return;
  // The anchors and pivot are copied too, because the same anchoredPosition means another place
  // under different ones.
  own->anchorMin = other->anchorMin;
  own->anchorMax = other->anchorMax;
  own->pivot = other->pivot;
  own->sizeDelta = other->sizeDelta;
  own->anchoredPosition = other->anchoredPosition + offset;
}

}  // namespace cf::content
