#include "playfield/ticket_control.h"

#include "engine/core/engine.h"
#include "game/game_manager.h"
#include "game/trace.h"
#include "playfield/feedback.h"

namespace cf {

TicketControl::TicketControl() {
  RegisterAction("ObjectOff", [this] { ObjectOff(); });
}

void TicketControl::ObjectOff() {
  object().SetActive(false);
}

void TicketControl::OnTriggerEnter(Collider&) {
  playfield::PlayEffect(10);
  playfield::TakePickup(object());
  GameManager& gm = GameManager::Instance();
  // The icon row has three places: a ticket found while three are held is taken but not counted.
  if (gm.userTicket < GameManager::kFullTickets) {
    gm.tempClaimTicket += 1;
    gm.userTicket += 1;
    gm.TicketClaimEffect();
  }
  Trace::Event("ticket", {{"userTicket", gm.userTicket}});
  Invoke("ObjectOff", 1.0f);
}

}  // namespace cf
