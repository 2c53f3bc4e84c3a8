/*
 * Starts a pickup's effects on entry and deactivates the object through a named action a second
 * later, which leaves the particles time to show.
 */
#include "playfield/particle_control.h"

#include "engine/core/engine.h"
#include "playfield/feedback.h"

namespace cf {

ParticleControl::ParticleControl() {
  RegisterAction("ObjectOff", [this] { ObjectOff(); });
}

void ParticleControl::ObjectOff() {
  object().SetActive(false);
}

void ParticleControl::OnEnable() {}

void ParticleControl::OnTriggerEnter(Collider&) {
  playfield::PlayEffect(9);
  playfield::TakePickup(object());
  Invoke("ObjectOff", 1.0f);
}

}  // namespace cf
