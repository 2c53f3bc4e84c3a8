#include "shell/sound_manager.h"

namespace cf {

Ref<SoundManager> SoundManager::Instance;

void SoundManager::MusicEnable() {}
void SoundManager::SoundEnable() {}
void SoundManager::PlaySound() {}
void SoundManager::StopSound() {}
void SoundManager::PlayMusic() {}
void SoundManager::StopMusic() {}
void SoundManager::PlayDominoEffectSound(int /*type*/) {}
void SoundManager::Awake() {}
void SoundManager::Start() {}

}  // namespace cf
