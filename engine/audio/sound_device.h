#pragma once
// The sound device as the audio system uses it: SDL_mixer's channels behind a small interface, so
// that SDL_mixer and the codec and sound-server libraries it pulls in live in the chainfall-sound
// plug-in (sound_plugin.cpp), opened only when a run opens the device. Headless runs play into a
// silent recorder and never load it.
#include <cstdint>
#include <string>
#include <vector>

namespace cf {

// A clip decoded for the device; only the plug-in knows what is inside.
struct DecodedSound;

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Opens the device (44.1 kHz, stereo) with `channels` mixer channels; false and the reason when it
  // cannot be opened.
  virtual bool Open(int channels, std::string* error) = 0;
  // Stops every channel and closes the device; decoded clips must be freed before.
  virtual void Close() = 0;

  // A WAV file decoded for playing; nullptr when it cannot be.
  virtual DecodedSound* Decode(const std::vector<uint8_t>& wav) = 0;
  virtual void Free(DecodedSound* sound) = 0;

  // Starts a sound on a free channel (for ever when looping); the channel, or -1 when none is free.
  virtual int Play(DecodedSound* sound, bool loop) = 0;
  // Stops a channel (-1: every channel).
  virtual void Halt(int channel) = 0;
  virtual bool Playing(int channel) const = 0;
  // 0 (silent) to 1 (full).
  virtual void SetVolume(int channel, float volume) = 0;
  // Holds every channel where it is, or lets them go on.
  virtual void SetPaused(bool paused) = 0;
};

inline constexpr const char* kSoundPlugin = "chainfall-sound.so";
// The plug-in's entry: extern "C" SoundDevice* chainfall_sound_device().
inline constexpr const char* kSoundPluginEntry = "chainfall_sound_device";

// The plug-in's device, opened on the first call; nullptr (and why) when it cannot be loaded.
SoundDevice* SoundPlugin(std::string* error = nullptr);

}  // namespace cf
