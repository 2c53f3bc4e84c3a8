/*
 * Computes the colour and shape tables for dominoes and balls. Each table is a function-local
 * static, filled on the first call and returned by const reference, so the reference stays good
 * and later calls cost nothing. The domino and common ball tables derive their entries from the
 * index through Hsv, so changing a formula changes many designs at once; the unique balls are
 * written out by hand.
 */
#include "content/looks.h"

#include <cmath>

namespace cf::content {

Color Hsv(float h, float s, float v) {
  // Wraps any hue into one turn, so callers may add offsets freely: 1.25 and -0.75 both become
  // 0.25.
  h = h - std::floor(h);
  float i = std::floor(h * 6);
  float f = h * 6 - i;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // The wheel has six sectors, and f is the place within one. Hsv(0.25, 1, 1) gives i = 1, f =
  // 0.5, q = 0.5 and so {0.5, 1, 0}. The remainder catches a tiny negative hue that rounds to
  // exactly 1 and gives i = 6.
  switch (static_cast<int>(i) % 6) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

const std::array<DominoLook, 12>& DominoLooks() {
  static const std::array<DominoLook, 12> looks = [] {
    std::array<DominoLook, 12> out{};
    for (int n = 0; n < 12; ++n) {
      DominoLook& l = out[n];
      const float hue = n / 12.0f;
      l.centre = Hsv(hue, 0.55f, 0.95f);
      // Half a turn away from the centre's hue, so the frame contrasts with it.
      l.frame = Hsv(hue + 0.5f, 0.25f, 0.92f - 0.04f * (n % 3));
      l.centreTexture = Hsv(hue + 0.08f, 0.8f, 1.0f);
      l.frameTexture = Hsv(hue + 0.5f, 0.6f, 0.8f);
      l.centreWidth = 0.62f + 0.06f * (n % 3);
      l.centreHeight = 0.74f + 0.04f * (n % 4);
      // Integer division groups the designs in threes: 3 to 5 and 9 to 11 are rounded.
      l.rounded = (n / 3) % 2 == 1;
      l.alternate = n % 3 == 2;  // 002, 005, 008 and 011
    }
    return out;
  }();
  return looks;
}

const std::array<BallLook, 24>& CommonBallLooks() {
  static const std::array<BallLook, 24> looks = [] {
    std::array<BallLook, 24> out{};
    for (int n = 0; n < 24; ++n) {
      BallLook& l = out[n];
      // Ball 0 is a plain white ball; the rest go round the colour wheel in two brightnesses.
      l.main = n == 0 ? Color{0.95f, 0.95f, 0.95f, 1}
                      : Hsv((n - 1) / 23.0f, n % 2 ? 0.75f : 0.45f, n % 2 ? 0.9f : 1.0f);
      l.accent = Hsv((n - 1) / 23.0f + 0.5f, 0.6f, 1.0f);
      l.smoothness = 0.2f + 0.6f * ((n % 4) / 3.0f);
      // Balls 12, 15, 18 and 21.
      l.band = n >= 12 && n % 3 == 0;
    }
    return out;
  }();
  return looks;
}

const std::array<BallLook, 9>& UniqueBallLooks() {
  // Values follow the field order of BallLook: main, accent, smoothness, glow, glowPower, band.
  // Reordering that struct would change these rows.
  static const std::array<BallLook, 9> looks{{
      {{1.0f, 0.35f, 0.1f, 1}, {1.0f, 0.9f, 0.2f, 1}, 0.6f, true, 1.2f, false},   // ember
      {{0.2f, 0.6f, 1.0f, 1}, {0.8f, 1.0f, 1.0f, 1}, 0.6f, true, 1.0f, true},     // ice
      {{0.1f, 1.0f, 0.45f, 1}, {0.9f, 1.0f, 0.3f, 1}, 0.6f, true, 1.4f, false},   // neon
      {{0.75f, 0.2f, 1.0f, 1}, {1.0f, 0.5f, 0.9f, 1}, 0.6f, true, 1.1f, true},    // amethyst
      {{1.0f, 0.84f, 0.3f, 1}, {1.0f, 1.0f, 0.8f, 1}, 0.9f, true, 0.8f, false},   // gold
      {{0.05f, 0.05f, 0.08f, 1}, {0.2f, 0.9f, 1.0f, 1}, 0.8f, true, 0.6f, true},  // night
      {{1.0f, 0.25f, 0.55f, 1}, {1.0f, 0.8f, 0.9f, 1}, 0.6f, true, 1.3f, false},  // candy
      {{0.9f, 0.95f, 1.0f, 1}, {0.3f, 0.5f, 1.0f, 1}, 0.9f, true, 1.6f, true},    // star
      {{0.3f, 1.0f, 0.95f, 1}, {0.1f, 0.3f, 1.0f, 1}, 0.7f, true, 1.5f, true},    // aurora
  }};
  return looks;
}

}  // namespace cf::content
