#include "shell/sound_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "game/trace.h"

namespace cf {

Ref<SoundManager> SoundManager::Instance;

void SoundManager::SetEditorFields(const EditorFields& fields) {
  soundPlayer = fields.soundPlayer;
  music = fields.music;
  std::shared_ptr<AudioClip>* slots[] = {
      &dominoSound,    &obstacleSound,  &btnSound,  &levelClearPopSound, &levelFailPopSound, &rewardPopSound,
      &ticketPopSound, &ticketBtnSound, &coinSound, &ticketSound,        &ticketBallSound};
  for (size_t i = 0; i < fields.effects.size(); ++i) *slots[i] = fields.effects[i];
}

void SoundManager::Awake() {
  if (Instance && Instance.Get() != this) {
    // The first sound controller stays in charge with its clips and flags.
    engine().Destroy(&object());
    return;
  }
  Instance = this;
  engine().DontDestroyOnLoad(&object());
}

void SoundManager::Start() {
  // A copy on its way out (removed at the end of its first frame) plays nothing.
  if (Instance.Get() != this) return;
  MusicEnable();
  SoundEnable();
}

void SoundManager::MusicEnable() {
  if (musicEnable)
    PlayMusic();
  else
    StopMusic();
}

void SoundManager::SoundEnable() {
  if (soundEnable)
    PlaySound();
  else
    StopSound();
}

void SoundManager::PlaySound() {
  if (soundPlayer) soundPlayer->mute = false;
}

void SoundManager::StopSound() {
  if (soundPlayer) soundPlayer->mute = true;
}

void SoundManager::PlayMusic() {
  if (!musicPlayer) return;
  // A voice takes its loop and mute from the source when it starts, so both are set before it does:
  // the music starts from its beginning, looping and heard.
  musicPlayer->clip = music;
  musicPlayer->loop = true;
  musicPlayer->mute = false;
  musicPlayer->Play();
  Trace::Event("music", {{"on", true}});
}

void SoundManager::StopMusic() {
  if (!musicPlayer) return;
  musicPlayer->Stop();
  musicPlayer->loop = false;
  musicPlayer->mute = true;
  Trace::Event("music", {{"on", false}});
}

const std::shared_ptr<AudioClip>* SoundManager::EffectClip(int type) const {
  switch (type) {
    case 1:
      return &dominoSound;
    case 2:
      return &obstacleSound;
    case 3:
      return &btnSound;
    case 4:
      return &levelClearPopSound;
    case 5:
      return &levelFailPopSound;
    case 6:
      return &rewardPopSound;
    case 7:
      return &ticketPopSound;
    case 8:
      return &ticketBtnSound;
    case 9:
      return &coinSound;
    case 10:
      return &ticketSound;
    case 11:
      return &ticketBallSound;
    default:
      return nullptr;
  }
}

void SoundManager::PlayEffectIfSoundOn(int type) {
  if (SoundManager* sound = Instance.Get())
    if (sound->soundEnable) sound->PlayDominoEffectSound(type);
}

void SoundManager::PlayDominoEffectSound(int type) {
  if (!soundPlayer) return;
  soundPlayer->mute = false;
  const std::shared_ptr<AudioClip>* clip = EffectClip(type);
  if (!clip) return;
  soundPlayer->PlayOneShot(*clip, 1);
  Trace::Event("sound", {{"effect", type}, {"clip", *clip ? (*clip)->name : std::string()}});
}

}  // namespace cf
