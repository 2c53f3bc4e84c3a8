#pragma once
// Interactive controls: buttons, toggles, input fields and scroll views. They take the pointer through
// the interface system (ui_system.h): a press and release on the same top-most control clicks it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace cf {

class Graphic;
class Text;
class RectTransform;

// Base of the controls: interactable, and tinted while pressed or switched off.
class Selectable : public Component {
 public:
  bool interactable = true;
  // The graphic tinted by the control's state (its own Image by default).
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // The tint for the current state.
  Color tint(bool pressed) const;
};

class Button : public Selectable {
 public:
  std::vector<std::function<void()>> onClick;
  void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
  void RemoveAllListeners() { onClick.clear(); }
  // Calls every listener in order (what a click does); nothing when not interactable.
  void Click();
};

class Toggle : public Selectable {
 public:
  // Shown while on (the check mark).
  Ref<Graphic> graphic;
  // Objects shown only while on and only while off (a switch's two looks), so both states show.
  Ref<Object> onLook;
  Ref<Object> offLook;
  std::function<void(bool)> onValueChanged;

  bool isOn() const { return isOn_; }
  // Tells onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // What a click does: flips the value.
  void Click() { SetIsOn(!isOn_); }

  void OnEnable() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

class InputField : public Selectable {
 public:
  std::string text;
  // 0: no limit; counted in UTF-8 characters.
  int characterLimit = 0;
  // The label that shows the text, and the one shown while the text is empty.
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  bool isFocused() const { return focused_; }
  // Focusing starts text entry; typed text is appended, Backspace removes a character, Return ends.
  void ActivateInputField();
  void DeactivateInputField();
  // Applies a frame's typing (the interface system calls it for the focused field).
  void Type(const std::string& typed, bool backspace, bool submit);
  void SetTextWithoutNotify(const std::string& value);

  void Update() override;
  void OnDisable() override;

 private:
  void ShowText();
  bool focused_ = false;
};

// A viewport that shows part of a larger content rectangle; dragging or the wheel moves the content,
// kept inside so the content never leaves a gap at its ends (unless it is smaller than the viewport).
class ScrollView : public Component {
 public:
  Ref<RectTransform> content;
  // The clipping rectangle; this object's own rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 60;  // canvas units per wheel step

  // Moves the content by a delta in canvas units, clamped.
  void ScrollBy(Vec2 delta);
  // Brings the content back inside its limits.
  void Clamp();
  // 0 at the start (top, or left), 1 at the end.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);

  RectTransform* viewRect() const;
};

}  // namespace cf
