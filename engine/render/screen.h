#pragma once
// The screen the game is drawn on: its size in pixels (the window's drawable size, or the configured
// size when there is no window) and its safe area (the part not covered by a phone's notch or bars).
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace cf {

// A rectangle: x and y of its lower-left corner, then width and height.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

class Screen {
 public:
  // 540 x 960 until a window or a test says otherwise.
  static int width();
  static int height();
  // The game's screen is the whole window's drawable (no bands).
  static void SetSize(int width, int height);

  // A game laid out for portrait screens can keep its shape in a landscape window (a desktop's, or
  // full screen on a landscape monitor): the game's screen is then the centred band of that shape,
  // the window's full height, with black bands beside it. 0 (the default) keeps the whole window.
  static void SetPortraitShape(float widthOverHeight);
  // Sizes the game's screen for a window's drawable of width x height pixels.
  static void FitToDrawable(int width, int height);
  // Where the game's screen lies in the window's drawable, in pixels from its bottom left.
  static Rect placement();

  // The whole screen unless an override is set (--safe-area x,y,w,h simulates a notch).
  static Rect safeArea();
  static void SetSafeArea(std::optional<Rect> area);
  // Parses "x,y,w,h" in pixels; nothing for malformed text or a rectangle with no area.
  static std::optional<Rect> ParseSafeArea(const std::string& text);
};

}  // namespace cf
