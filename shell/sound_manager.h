#pragma once
// SoundManager: the background music and the sound effects. The first one created becomes Instance
// and survives scene loads; later copies remove themselves. Effects are chosen by number 1 to 11
// (PlayDominoEffectSound); callers test soundEnable themselves.
//
// Not built yet: the fields are in place for the scene to wire, every operation does nothing so far
// (Instance stays empty until the registration is built).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace cf {

class AudioSource;
struct AudioClip;

class SoundManager : public Component {
 public:
  static Ref<SoundManager> Instance;
  Ref<AudioSource> musicPlayer;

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
  void PlayDominoEffectSound(int type);

  void Awake() override;
  void Start() override;
};

}  // namespace cf
