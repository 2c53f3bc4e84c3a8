// The chainfall-sound plug-in: the sound device on SDL2_mixer. It alone links SDL2_mixer.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/sound_device.h"

namespace cf {

// There is no destructor, so the chunk is released only by Free, which then deletes this wrapper.
struct DecodedSound {
  Mix_Chunk* chunk = nullptr;
};

namespace {

class MixerDevice final : public SoundDevice {
 public:
  bool Open(int channels, std::string* error) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      if (error) *error = SDL_GetError();
      // Undoes the init above, so that a failed Open leaves no audio subsystem reference behind.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(channels);
    return true;
  }
  void Close() override {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  DecodedSound* Decode(const std::vector<uint8_t>& wav) override {
    // The final 1 makes the mixer close the stream itself, also on failure. The samples are copied
    // out, so wav may go afterwards.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    return chunk ? new DecodedSound{chunk} : nullptr;
  }
  void Free(DecodedSound* sound) override {
    if (!sound) return;
    Mix_FreeChunk(sound->chunk);
    delete sound;
  }

  int Play(DecodedSound* sound, bool loop) override {
    return sound ? Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0) : -1;
  }
  void Halt(int channel) override { Mix_HaltChannel(channel); }
  bool Playing(int channel) const override { return Mix_Playing(channel) != 0; }
  void SetVolume(int channel, float volume) override {
    // The clamp matters below zero, since Mix_Volume takes a negative volume as a query and
    // changes nothing. Adding 0.5 rounds: 0.7 of 128 is 89.6 and becomes 90.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  }
  void SetPaused(bool paused) override {
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }
};

}  // namespace

}  // namespace cf

extern "C" __attribute__((visibility("default"))) cf::SoundDevice* chainfall_sound_device() {
  // One device per process, owned here; callers must not delete it.
  static cf::MixerDevice device;
  return &device;
}
