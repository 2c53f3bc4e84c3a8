/*
 * Keeps the size, placement and safe area of the game's screen in state shared by the whole
 * process, with no locking. SetSize resets the placement to the full drawable; FitToDrawable
 * starts from that and narrows the width to a centred band, so the portrait shape must be set
 * before fitting. The safe area override is kept apart and survives a resize.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/decimal.h"

namespace cf {

namespace {
int gWidth = 540;
int gHeight = 960;
Rect gPlacement{0, 0, 540, 960};
float gPortraitShape = 0;
std::optional<Rect> gSafeArea;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}

void Screen::SetSize(int width, int height) {
  gWidth = width > 0 ? width : 1;
  gHeight = height > 0 ? height : 1;
  gPlacement = Rect{0, 0, static_cast<float>(gWidth), static_cast<float>(gHeight)};
}

void Screen::SetPortraitShape(float widthOverHeight) {
  gPortraitShape = widthOverHeight > 0 ? widthOverHeight : 0;
}

void Screen::FitToDrawable(int width, int height) {
  SetSize(width, height);
  if (gPortraitShape <= 0 || width <= height) return;
  // For a 1920 x 1080 drawable and a shape of 0.5625, 607.5 rounds to a band of 608, placed at x =
  // (1920 - 608) / 2 = 656.
  const int band = std::max(1, static_cast<int>(std::lround(height * gPortraitShape)));
  gWidth = band;
  gPlacement =
      Rect{static_cast<float>((width - band) / 2), 0, static_cast<float>(band), static_cast<float>(gHeight)};
}

Rect Screen::placement() {
  return gPlacement;
}

Rect Screen::safeArea() {
  if (gSafeArea) return *gSafeArea;
  return Rect{0, 0, static_cast<float>(gWidth), static_cast<float>(gHeight)};
}

void Screen::SetSafeArea(std::optional<Rect> area) {
  gSafeArea = area;
}

std::optional<Rect> Screen::ParseSafeArea(const std::string& text) {
  std::vector<float> parts;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    float v = 0;
    if (!ReadDecimal(item, v)) return std::nullopt;
    parts.push_back(v);
  }
  if (parts.size() != 4 || parts[2] <= 0 || parts[3] <= 0) return std::nullopt;
  return Rect{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace cf
