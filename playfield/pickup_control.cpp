#include "playfield/pickup_control.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/game_manager.h"
#include "game/trace.h"
#include "shell/sound_manager.h"

namespace cf {

namespace {

void PlaySound(int effect) {
  if (SoundManager* sound = SoundManager::Instance.Get())
    if (sound->soundEnable) sound->PlayDominoEffectSound(effect);
}

// What every pickup does when taken: model hidden, trigger off, particles.
void Take(Object& pickup) {
  if (Object* model = pickup.GetChild(0)) model->SetActive(false);
  if (auto* box = pickup.GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* particles = pickup.GetComponent<ParticleSystem>()) particles->Play();
}

}  // namespace

ParticleControl::ParticleControl() {
  RegisterAction("ObjectOff", [this] { ObjectOff(); });
}

void ParticleControl::ObjectOff() {
  object().SetActive(false);
}

void ParticleControl::OnEnable() {}

void ParticleControl::OnTriggerEnter(Collider&) {
  PlaySound(9);
  Take(object());
  Invoke("ObjectOff", 1.0f);
}

TicketControl::TicketControl() {
  RegisterAction("ObjectOff", [this] { ObjectOff(); });
}

void TicketControl::ObjectOff() {
  object().SetActive(false);
}

void TicketControl::OnTriggerEnter(Collider&) {
  PlaySound(10);
  Take(object());
  GameManager& gm = GameManager::Instance();
  // The icon row has three places: a ticket found while three are held is taken but not counted.
  if (gm.userTicket < kMostTickets) {
    gm.tempClaimTicket += 1;
    gm.userTicket += 1;
    gm.TicketClaimEffect();
  }
  Trace::Event("ticket", {{"userTicket", gm.userTicket}});
  Invoke("ObjectOff", 1.0f);
}

}  // namespace cf
