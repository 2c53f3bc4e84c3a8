#pragma once
// The interface kit: the palette that matches the neon field and the parts every screen is built
// from — rounded, shaded panels and buttons with icons, titles in the display font, switches that
// show both states, the gem of the prices. Sizes and places are in canvas units (1080 x 1920).
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/graphics.h"

namespace cf {
class Engine;
class Object;
class Button;
class Toggle;
}  // namespace cf

namespace cf::content::kit {

// The palette: deep navy panels lined in the fence's violet, neon buttons.
inline const Color kInk{0.05f, 0.06f, 0.13f, 1};
inline const Color kPanelFill{0.10f, 0.11f, 0.24f, 0.97f};
inline const Color kPanelLine{0.56f, 0.43f, 1.0f, 0.9f};
inline const Color kSlotFill{0.17f, 0.19f, 0.36f, 1};
inline const Color kText{1, 1, 1, 1};
inline const Color kSoftText{0.74f, 0.78f, 1.0f, 1};
inline const Color kGold{1.0f, 0.80f, 0.28f, 1};
inline const Color kGem{0.35f, 0.92f, 1.0f, 1};

// What a button is for, which gives its colour.
enum class Tone {
  Primary,   // go on: next, play, buy
  Positive,  // retry, claim
  Reward,    // watch an ad for a prize
  Plain,     // close, later, tabs
};
Color ToneColor(Tone tone);

// The strip kept free at the bottom of every screen for the ad banner (a 320 x 50 banner on a
// phone 360 points wide).
inline constexpr float kBannerHeight = 150;

// Icon pictures (vector, drawn at the size shown).
inline constexpr const char* kIconGem = "Icons/Gem";
inline constexpr const char* kIconTicket = "Icons/Ticket";
inline constexpr const char* kIconTicketEmpty = "Icons/TicketEmpty";

// A bare rectangle, centred on `position` from `anchor` (a fraction of the parent).
Object& Node(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size);
// A label in the body font; Title and Number use the display font.
Text& Label(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize);
Text& Title(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize);
// A rounded, lined panel with a soft shadow.
Image& Panel(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
             Color fill = kPanelFill, float radius = 44);
// A picture (an icon or a sprite) fitted into its box.
Image& Icon(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& picture, Color tint = kText);
// A rounded, shaded button: the icon on the left and the caption after it (either may be empty;
// an icon alone is centred). The caption is child 0 when there is one, then the icon.
Button& MakeButton(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& caption, const std::string& icon, Tone tone,
                   std::function<void()> onClick);
// A round icon button with a short caption under it (inside its own box).
Button& RoundButton(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position,
                    float diameter, const std::string& icon, const std::string& caption, Tone tone,
                    std::function<void()> onClick);
// A settings row: icon, caption and a switch that shows ON (lit, knob right) or OFF (dim, knob left).
Toggle& Switch(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, float width,
               const std::string& caption, const std::string& icon);
// A screen's dimmed backdrop, reaching well past its screen.
Object& Backdrop(Engine& e, Object* parent, Color colour);

}  // namespace cf::content::kit

namespace cf::content {

// Counts a number label up from 0 to the number it was given each time it is shown (and whenever
// its text is set to a new number while shown), over `seconds`.
class CountUp : public Component {
 public:
  float seconds = 0.8f;
  void OnEnable() override;
  void Update() override;

 private:
  int target_ = 0;
  float elapsed_ = 0;
  std::string shown_;
};

}  // namespace cf::content

namespace cf {
class RectTransform;
}

namespace cf::content {

// Keeps this object's rectangle beside another's: the same anchors, pivot and size, `offset`
// canvas units from where that one is placed (for a button in a row whose first buttons the
// safe-area fit moves).
class KeepBeside : public Component {
 public:
  Ref<RectTransform> leader;
  Vec2 offset{0};
  void Place();
  void OnEnable() override { Place(); }
  void Update() override { Place(); }
};

}  // namespace cf::content
