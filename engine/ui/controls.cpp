/*
 * Carries out what the controls do when they are used: calling listeners, switching a toggle's
 * looks, editing a field's text and moving scrolled content inside its viewport. Input arrives
 * through calls such as Click, Type and ScrollBy. Toggle and InputField keep their state in a
 * private flag and push it to the objects that show it, while ScrollView stores no scroll value of
 * its own: its position is worked out from the content's and the viewport's rectangles.
 */
#include "engine/ui/controls.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"

namespace cf {

namespace {

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte "é" counts as 1.
size_t Utf8Length(const std::string& s) {
  return std::count_if(s.begin(), s.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// Drops bytes from the end up to and including the character's first byte, so Backspace never
// leaves half a character.
void PopUtf8(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}
}  // namespace

Color Selectable::tint(bool pressed) const {
  if (!interactable) return disabledColor;
  return pressed ? pressedColor : normalColor;
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Copy first: a listener may add or clear listeners.
  std::vector<std::function<void()>> listeners = onClick;
  for (auto& l : listeners)
    if (l) l();
}

void Toggle::SetIsOn(bool on) {
  // Setting the value it already has stops here, so a listener that sets it again does not start
  // an endless loop.
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  if (onValueChanged) onValueChanged(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::OnEnable() {
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
  if (Object* o = onLook.Get(); o && o->activeSelf() != isOn_) o->SetActive(isOn_);
  if (Object* o = offLook.Get(); o && o->activeSelf() == isOn_) o->SetActive(!isOn_);
}

void InputField::ActivateInputField() {
  if (!interactable || focused_) return;
  focused_ = true;
  if (Input* in = Input::Of(engine())) in->StartTextInput();
  ShowText();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before onEndEdit runs, so a callback that ends the editing again returns at the check
  // above.
  focused_ = false;
  if (Input* in = Input::Of(engine())) in->StopTextInput();
  ShowText();
  if (onEndEdit) onEndEdit(text);
}

void InputField::Type(const std::string& typed, bool backspace, bool submit) {
  if (!focused_) return;
  // Compared at the end: a Backspace and a typed "b" on "ab" give "ab" again, and nothing is
  // reported.
  std::string before = text;
  if (backspace) PopUtf8(text);
  for (size_t i = 0; i < typed.size();) {
    // One UTF-8 character at a time, so the limit never splits one.
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    // What does not fit is dropped: with a limit of 5 and "abcd", typing "xy" adds only the x.
    if (characterLimit > 0 && Utf8Length(text) >= static_cast<size_t>(characterLimit)) break;
    text += typed.substr(i, len);
    i += len;
  }
  if (text != before && onValueChanged) onValueChanged(text);
  ShowText();
  // Comes last, so onEndEdit receives the text with this frame's typing in it.
  if (submit) DeactivateInputField();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  text = value;
  ShowText();
}

void InputField::Update() {
  // The text member is public; showing it each frame picks up a direct assignment.
  ShowText();
}

void InputField::OnDisable() {
  DeactivateInputField();
}

void InputField::ShowText() {
  // The cursor bar goes into the label only, never into the field's value.
  if (Text* t = textComponent.Get()) t->text = focused_ ? text + "|" : text;
  if (Text* p = placeholder.Get()) p->SetEnabled(text.empty() && !focused_);
}

RectTransform* ScrollView::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return object().GetComponent<RectTransform>();
}

void ScrollView::ScrollBy(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  c->anchoredPosition += delta;
  Clamp();
}

void ScrollView::Clamp() {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v) return;
  Rect cr = c->CanvasRect(), vr = v->CanvasRect();
  Vec2 shift(0);
  if (horizontal) {
    // Left edges meet when the content is narrower; otherwise no gap at either end.
    if (cr.width <= vr.width || cr.x > vr.x)
      shift.x = vr.x - cr.x;
    else if (cr.xMax() < vr.xMax())
      shift.x = vr.xMax() - cr.xMax();
  }
  if (vertical) {
    // Up is positive, so the content starts at its top edge: content whose top is at 280 in a
    // viewport reaching 300 moves up by 20.
    if (cr.height <= vr.height || cr.yMax() < vr.yMax())
      shift.y = vr.yMax() - cr.yMax();
    else if (cr.y > vr.y)
      shift.y = vr.y - cr.y;
  }
  c->anchoredPosition += shift;
}

Vec2 ScrollView::normalizedPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v) return Vec2(0);
  Rect cr = c->CanvasRect(), vr = v->CanvasRect();
  Vec2 n(0);
  if (cr.width > vr.width) n.x = (vr.x - cr.x) / (cr.width - vr.width);
  // The part scrolled out over the part that can be: content 500 high in a viewport of 300, with
  // its top 50 above, gives 50 / 200 = 0.25.
  if (cr.height > vr.height) n.y = (cr.yMax() - vr.yMax()) / (cr.height - vr.height);
  return glm::clamp(n, Vec2(0), Vec2(1));
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
  RectTransform* c = content.Get();
  RectTransform* v = viewRect();
  if (!c || !v) return;
  p = glm::clamp(p, Vec2(0), Vec2(1));
  Rect cr = c->CanvasRect(), vr = v->CanvasRect();
  Vec2 shift(0);
  // The reverse of normalizedPosition: 0.5 with 200 units of overflow puts the left edge 100 left
  // of the viewport's.
  if (horizontal && cr.width > vr.width) shift.x = (vr.x - p.x * (cr.width - vr.width)) - cr.x;
  if (vertical && cr.height > vr.height) shift.y = (vr.yMax() + p.y * (cr.height - vr.height)) - cr.yMax();
  c->anchoredPosition += shift;
}

}  // namespace cf
