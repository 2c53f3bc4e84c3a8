#include "playfield/feedback.h"

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/physics/collision.h"
#include "game/game_manager.h"
#include "shell/sound_manager.h"
#include "shell/vibration.h"

namespace cf::playfield {

void PlayEffect(int effect) {
  if (SoundManager* sound = SoundManager::Instance.Get())
    if (sound->soundEnable) sound->PlayDominoEffectSound(effect);
}

void HitFeedback() {
  PlayEffect(2);
  if (Vibration::vibrateEnable) Vibration::Vibrate(50);
}

bool StruckByBallLayer(const Collision& collision) {
  return collision.gameObject && collision.gameObject->layer == Layers::kBallLayer &&
         GameManager::Instance().obstacleEffect;
}

}  // namespace cf::playfield
