#pragma once
// ParticleControl, on the dia pickups: whatever enters hides the gem (child 0), switches the trigger
// off, bursts the particles, plays the coin sound and switches the pickup off a second later. The
// ball or the domino that entered counts the dia.
#include "engine/core/component.h"

namespace cf {

class ParticleControl : public Component {
 public:
  ParticleControl();
  void ObjectOff();
  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace cf
