#include "playfield/particle_control.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "playfield/feedback.h"

namespace cf {

namespace {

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
  playfield::PlayEffect(9);
  Take(object());
  Invoke("ObjectOff", 1.0f);
}

}  // namespace cf
