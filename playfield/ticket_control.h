#pragma once
// TicketControl, on the ticket pickups: whatever enters hides the ticket (child 0), switches the
// trigger off, bursts the particles, plays the ticket sound, counts the ticket and switches the
// pickup off a second later.
#include "engine/core/component.h"

namespace cf {

class TicketControl : public Component {
 public:
  TicketControl();
  void ObjectOff();
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace cf
