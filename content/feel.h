#pragma once
// The feel of a shot: the guide line drawn as a glowing ribbon whose width and colour show the
// strength of the aim (a thin cyan line for a soft shot, a wide hot-pink one at full strength), and a
// spark with a short knock where the ball strikes its first domino.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace cf {
class LineRenderer;
class ParticleSystem;
class PlayerControl;
}  // namespace cf

namespace cf::content {

class GuideLook : public Component {
 public:
  Ref<LineRenderer> line;
  Ref<PlayerControl> aim;
  float thinWidth = 0.09f, fullWidth = 0.24f;  // world units
  // The line's colour for a strength from 0 to 1.
  static Color ColourFor(float strength);
  static float WidthFor(float strength, float thin, float full);
  void Update() override;
};

// On the ball: the spark (a child particle system) and the knock at its first domino.
class StrikeSpark : public Component {
 public:
  Ref<ParticleSystem> spark;
  Ref<ParticleSystem> flash;
  // The spark rises this far above the contact point, clear of the ball in front of it.
  float lift = 0.35f;
  // The sound effect of the knock.
  int knockEffect = 2;
  bool struck() const { return struck_; }
  void OnCollisionEnter(const Collision& collision) override;
  // The knock follows the domino's own click, in the frame step after the contact.
  void Update() override;

 private:
  bool struck_ = false;
  bool knockDue_ = false;
};

}  // namespace cf::content
