#pragma once
// The interface system: a module that routes the pointer to the top-most interactive control (clicks
// go to that control's listeners only), drives scroll views and input fields, answers the pointer's
// "over the interface?" test, and draws every canvas over the 3D view.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/module.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace cf {

class Engine;
class Input;
class Selectable;
class ScrollView;
class InputField;
class RectTransform;
class Font;

class UiSystem : public Module, public Overlay {
 public:
  // The font file used for every label; empty: resources/Fonts/DejaVuSans.ttf of the engine.
  explicit UiSystem(std::string fontFile = "");
  ~UiSystem() override;

  static UiSystem* Of(Engine& engine);

  // The top-most interactive element (a raycast target) under a screen point, nullptr when none.
  RectTransform* HitTest(Engine& engine, Vec2 screenPoint) const;
  // The control a click at this point would go to.
  Selectable* ControlAt(Engine& engine, Vec2 screenPoint) const;

  // Pointer travel (pixels) after which a press becomes a drag (it then no longer clicks).
  float dragThreshold = 10;

  void BeginFrame(Engine& engine) override;
  void Draw(Engine& engine) override;
  void DrawOverlay(Renderer& renderer) override;

  InputField* focusedField() const { return focused_.Get(); }

 private:
  void HandlePointer(Engine& engine, Input& input);
  void HandleTyping(Input& input);

  Engine* engine_ = nullptr;
  Renderer* attached_ = nullptr;
  std::weak_ptr<void> attachedLife_;
  std::string fontFile_;
  std::unique_ptr<Font> font_;
  Ref<Selectable> pressed_;
  Ref<ScrollView> dragging_;
  Ref<InputField> focused_;
  Vec2 pressPosition_{0};
  Vec2 lastPosition_{0};
  bool dragged_ = false;
  long long hitFrame_ = -1;
  Vec2 hitPoint_{0};
  bool hitAnswer_ = false;
};

}  // namespace cf
