#pragma once
// The interface system: a module that routes the pointer to the top-most interactive control (clicks
// go to that control's listeners only), drives scroll views and input fields, answers the pointer's
// "over the interface?" test, and draws every canvas over the 3D view.
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
class Text;
class Object;

class UiSystem : public Module, public Overlay {
 public:
  // The body font's file; empty: resources/Fonts/DejaVuSans.ttf of the engine. The display font
  // (titles and numbers) is the first of displayFontFiles that exists; without one the display
  // texts use the body font and a log line says so.
  explicit UiSystem(std::string fontFile = "");

  // Where Debian's fonts-league-spartan puts its bold face.
  std::vector<std::string> displayFontFiles{
      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
      "/usr/share/fonts/truetype/league-spartan/LeagueSpartan-Bold.ttf"};

  // The font a label is drawn with (the fonts are opened on first use).
  Font& FontOf(Engine& engine, const Text& text);
  // Whether the display font was found (false until a font was first asked for).
  bool hasDisplayFont() const { return display_ != nullptr; }
  // Where a label's pixels land on the screen (its drawn size placed by its alignment), nothing when
  // it draws nothing. Needs no GL context.
  std::optional<Rect> TextPixels(Engine& engine, const Text& text);

  // How much smaller a pressed control is drawn.
  float pressedScale = 0.93f;
  ~UiSystem() override;

  static UiSystem* Of(Engine& engine);
  // The root canvases, in drawing order (lowest sorting order first).
  static std::vector<class Canvas*> RootCanvases(Engine& engine);

  // The top-most interactive element (a raycast target) under a screen point, nullptr when none.
  RectTransform* HitTest(Engine& engine, Vec2 screenPoint) const;
  // The control a click at this point would go to.
  Selectable* ControlAt(Engine& engine, Vec2 screenPoint) const;
  // Where a finger taps to press this control: the middle of its rectangle, when a click there
  // reaches it (shown, interactable and not covered by anything); nullopt otherwise.
  std::optional<Vec2> TapPoint(Engine& engine, const Object& control) const;

  // Pointer travel (pixels) after which a press becomes a drag (it then no longer clicks).
  float dragThreshold = 10;

  void BeginFrame(Engine& engine) override;
  void Draw(Engine& engine) override;
  void DrawOverlay(Renderer& renderer) override;

  InputField* focusedField() const { return focused_.Get(); }

 private:
  void HandlePointer(Engine& engine, Input& input);
  void HandleTyping(Input& input);
  void OpenFonts(Engine& engine);
  // Pixel size and wrap width of a label in a screen rectangle.
  void TextLayout(const Text& text, const Rect& px, int& pixelSize, int& wrap) const;

  Engine* engine_ = nullptr;
  Renderer* attached_ = nullptr;
  std::weak_ptr<void> attachedLife_;
  std::string fontFile_;
  std::unique_ptr<Font> font_;
  std::unique_ptr<Font> display_;
  bool fontsOpened_ = false;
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
