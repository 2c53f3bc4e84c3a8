#pragma once
// SoundManager: the background music and the sound effects. The first one created becomes Instance
// and survives scene loads; later copies remove themselves. Effects are chosen by number 1 to 11
// (PlayDominoEffectSound); callers test soundEnable themselves.
//
// The music player loops the music clip; the effects player plays one-shots over one another.
// Turning music off stops the music player and mutes it; turning sound off mutes the effects
// player (effects already playing go silent, nothing restarts when it is turned on again).
#include <array>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace cf {

class AudioSource;
struct AudioClip;

class SoundManager : public Component {
 public:
  static Ref<SoundManager> Instance;
  // Effect `type` of the sound controller, when there is one and the sound setting is on: the
  // test every caller makes before an effect.
  static void PlayEffectIfSoundOn(int type);
  Ref<AudioSource> musicPlayer;

  // What the scene gives the sound controller: the effects player, the music clip and the clips
  // of effects 1 to 11 (effects[0] is effect 1).
  struct EditorFields {
    Ref<AudioSource> soundPlayer;
    std::shared_ptr<AudioClip> music;
    std::array<std::shared_ptr<AudioClip>, 11> effects;
  };
  void SetEditorFields(const EditorFields& fields);

 private:
  Ref<AudioSource> soundPlayer;
  std::shared_ptr<AudioClip> music;
  std::shared_ptr<AudioClip> dominoSound;
  std::shared_ptr<AudioClip> obstacleSound;
  std::shared_ptr<AudioClip> btnSound;
  std::shared_ptr<AudioClip> levelClearPopSound;
  std::shared_ptr<AudioClip> levelFailPopSound;
  std::shared_ptr<AudioClip> rewardPopSound;
  std::shared_ptr<AudioClip> ticketPopSound;
  std::shared_ptr<AudioClip> ticketBtnSound;
  std::shared_ptr<AudioClip> coinSound;
  std::shared_ptr<AudioClip> ticketSound;
  std::shared_ptr<AudioClip> ticketBallSound;

 public:
  bool soundEnable = false;
  bool musicEnable = false;

  void MusicEnable();
  void SoundEnable();
  void PlaySound();
  void StopSound();
  void PlayMusic();
  void StopMusic();
  // Unmutes the effects player and plays effect type (1 to 11) over whatever it plays; any other
  // number plays nothing.
  void PlayDominoEffectSound(int type);

  // The effects player (read by tests and the settings screen).
  AudioSource* effectsPlayer() const { return soundPlayer.Get(); }

  void Awake() override;
  void Start() override;

 private:
  const std::shared_ptr<AudioClip>* EffectClip(int type) const;
};

}  // namespace cf
