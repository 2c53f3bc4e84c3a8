/*
 * Shared reactions for the field's behaviours: the sound manager applies the sound switch itself,
 * while vibration is checked here.
 */
#include "playfield/feedback.h"

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "game/game_manager.h"
#include "game/project_names.h"
#include "shell/sound_manager.h"
#include "shell/vibration.h"

namespace cf::playfield {

void PlayEffect(int effect) {
  SoundManager::PlayEffectIfSoundOn(effect);
}

void TakePickup(Object& pickup) {
  if (Object* model = pickup.GetChild(0)) model->SetActive(false);
  // With the box off, it cannot trigger a second take while the object stays active for its
  // particles.
  if (auto* box = pickup.GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (auto* particles = pickup.GetComponent<ParticleSystem>()) particles->Play();
}

void HitFeedback() {
  PlayEffect(2);
  if (Vibration::vibrateEnable) Vibration::Vibrate(50);
}

bool StruckByBallLayer(const Collision& collision) {
  // BasicObstacleControl::Update clears this flag once dominoes fall.
  return collision.gameObject && collision.gameObject->layer == layers::kBall &&
         GameManager::Instance().obstacleEffect;
}

}  // namespace cf::playfield
