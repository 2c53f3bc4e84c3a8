#pragma once
// The looks of the domino designs and of the balls: colours, glow and shape details. Every design
// has a look of its own; the bodies (sizes, masses) are the same for all, so a design never changes
// how a level plays.
#include <array>

#include "engine/core/math.h"

namespace cf::content {

struct DominoLook {
  Color centre, frame;
  Color centreTexture, frameTexture;
  float centreWidth = 0.7f;   // share of the domino's width covered by the centre part
  float centreHeight = 0.8f;  // share of its height
  bool rounded = false;
  bool alternate = false;  // the model has an alternate centre part (child 2)
};

struct BallLook {
  Color main;
  Color accent;
  float smoothness = 0.4f;
  bool glow = false;
  float glowPower = 0;
  bool band = false;
};

const std::array<DominoLook, 12>& DominoLooks();
const std::array<BallLook, 24>& CommonBallLooks();
const std::array<BallLook, 9>& UniqueBallLooks();

// A colour from hue (0..1), saturation and value.
Color Hsv(float hue, float saturation, float value);

}  // namespace cf::content
