#pragma once
// Pushes the Rigidbody on the same object every physics step while it is dynamic (not kinematic).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cf {

class ConstantForce : public Component {
 public:
  Vec3 force{0};           // world axes
  Vec3 relativeTorque{0};  // the body's own axes
  Vec3 torque{0};          // world axes

  void FixedUpdate() override;
};

}  // namespace cf
