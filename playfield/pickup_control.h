#pragma once
// The pickups of the field. Whatever enters one hides its model (child 0), switches its trigger off,
// bursts its particles, plays its sound and switches the pickup off a second later.
//  - ParticleControl, on the dia: only the effects; the ball or a domino that entered counts the dia.
//  - TicketControl, on the tickets: counts the ticket itself.
#include "engine/core/component.h"

namespace cf {

class ParticleControl : public Component {
 public:
  ParticleControl();
  void ObjectOff();
  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
};

class TicketControl : public Component {
 public:
  // The icon row has three places: userTicket runs from -1 (none) to 2 (three held).
  static constexpr int kMostTickets = 2;

  TicketControl();
  void ObjectOff();
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace cf
