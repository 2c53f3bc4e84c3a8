#pragma once
// Sound: clips loaded from WAV resources, audio sources on objects, and the audio system that plays
// them through the sound device (SDL2_mixer, in a plug-in: sound_device.h) — or, headless, a silent
// recorder that keeps a list of what was played (with
// its volume, mute and loop), which tests read.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/module.h"

namespace cf {

class Engine;
struct DecodedSound;

struct AudioClip {
  std::string name;   // the resource path it was loaded from ("Sound/Click")
  float length = 0;   // seconds
  int frequency = 0;  // samples per second of the file
  int channels = 0;
  std::vector<uint8_t> wav;  // the file's bytes

  // Loads "Sound/xxx" from the resources folder (tries .wav); cached per engine; nullptr (and one
  // log line) when missing or unreadable.
  static std::shared_ptr<AudioClip> Load(Engine& engine, const std::string& path);
  // A clip from WAV bytes; nullptr when they are not a readable WAV file.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<uint8_t> bytes);

  ~AudioClip();
  DecodedSound* chunk = nullptr;  // decoded for the device on first play
};

struct PlayedSound {
  std::string clip;    // the clip's name
  std::string source;  // the object the source sits on
  float volume = 1;    // source volume times the one-shot scale
  bool oneShot = false;
  bool loop = false;
  bool mute = false;
  double time = 0;  // frame time it started
};

class AudioSource;

class AudioSystem : public Module {
 public:
  enum class Output { Device, Recorder };
  // Device: opens the sound device (falling back to SDL's dummy driver when it cannot, and to the
  // recorder when the sound plug-in cannot be loaded); Recorder: no device at all. Both record what
  // was played.
  explicit AudioSystem(Output output = Output::Recorder);
  ~AudioSystem() override;

  static AudioSystem* Of(Engine& engine);

  Output output() const { return output_; }
  // The mixer is playing through a device (real or SDL's dummy one).
  bool deviceOpen() const { return deviceOpen_; }
  // The real device could not be opened and SDL's dummy driver stands in.
  bool usingDummyDriver() const { return usingDummy_; }
  const std::string& openError() const { return openError_; }
  const std::vector<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

  // Starts a clip for a source at a volume (0 to 1); returns the voice id (or -1 when nothing could
  // start). A muted voice plays silently, as a muted source does.
  int Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool mute,
            bool oneShot);
  void StopVoice(int voice);
  bool VoicePlaying(int voice) const;
  void SetVoiceVolume(int voice, float volume);
  // Holds every voice where it is while the app is in the background, and lets them go on after.
  void SetPaused(bool paused);

  void LateFrame(Engine& engine) override;

 private:
  struct Voice {
    int id = 0;
    int channel = -1;    // mixer channel, -1 headless
    double endTime = 0;  // headless: when it stops (infinite for loops)
  };
  Voice* FindVoice(int id);
  const Voice* FindVoice(int id) const;
  friend struct AudioClip;
  std::map<std::string, std::weak_ptr<AudioClip>> clips_;
  Output output_;
  bool deviceOpen_ = false;
  bool usingDummy_ = false;
  std::string openError_;
  Engine* engine_ = nullptr;
  std::vector<PlayedSound> played_;
  std::vector<Voice> voices_;
  int nextVoice_ = 1;
  double now_ = 0;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float volume = 1;

  // Starts clip from the beginning (replacing what this source's own voice was playing).
  void Play();
  void Stop();
  // Plays a clip layered over whatever this source plays, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  bool isPlaying() const;

  void Awake() override;
  void Update() override;  // follows volume and mute changes
  void OnDisable() override;

 private:
  void ApplyVolume();
  int voice_ = -1;
  std::vector<std::pair<int, float>> oneShots_;  // voice, volume scale
  float appliedVolume_ = -1;
  bool appliedMute_ = false;
};

}  // namespace cf
