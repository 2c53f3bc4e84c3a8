#pragma once
// Fence, on the fences: a strike by the ball's layer while the play's hit effects are live plays the
// obstacle sound and vibrates. A fence hides nothing.
#include "engine/core/component.h"

namespace cf {

class Fence : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace cf
