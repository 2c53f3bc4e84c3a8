/*
 * Advances a fade by frame time and turns its linear progress into an eased alpha and a remaining
 * slide.
 */
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/graphics.h"

namespace cf {

namespace {
// Eases out: quick at first, settling gently.
float EaseOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Half the time gives 1 - 0.5 * 0.5 = 0.75.
  return 1 - (1 - t) * (1 - t);
}
}  // namespace

float FadeIn::alpha() const {
  return EaseOut(progress_);
}

float FadeIn::offset() const {
  return slide * (1 - EaseOut(progress_));
}

void FadeIn::Update() {
  if (progress_ >= 1) return;
  // A duration of 0 ends at once instead of dividing by it.
  progress_ = duration > 0 ? std::min(1.0f, progress_ + engine().time().deltaTime / duration) : 1.0f;
}

}  // namespace cf
