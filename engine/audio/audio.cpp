/*
 * Loads WAV clips and plays them through a plug-in sound device, or only keeps track of their
 * timing when no device is open. An AudioSource asks the AudioSystem to start a clip and keeps the
 * voice id it gets back; later stops, volume changes and playing checks go through that id. A
 * voice holds either a mixer channel or an end time. LateFrame drops finished voices, while each
 * source's Update forgets finished one-shots and passes on volume changes.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/audio/sound_device.h"
#include "engine/audio/wav_facts.h"
#include "engine/core/engine.h"
#include "engine/core/plugin.h"

namespace cf {

namespace {
// The open sound device; nullptr while none is open.
SoundDevice* gDevice = nullptr;
constexpr int kChannels = 32;
// Which voice owns each mixer channel (channels are reused once a sound ends).
int gChannelVoice[kChannels] = {};
}  // namespace

// The entry point is called once and its device kept for later calls. A failed lookup returns
// before the static is set, so a later call can still succeed.
SoundDevice* SoundPlugin(std::string* error) {
  const Plugin& plugin = EnginePlugin(kSoundPlugin, kSoundPluginEntry);
  if (!plugin.entry) {
    if (error) *error = plugin.error;
    return nullptr;
  }
  static SoundDevice* const device = reinterpret_cast<SoundDevice* (*)()>(plugin.entry)();
  return device;
}

// ---- clips ----

AudioClip::~AudioClip() {
  // After the system has closed the device, gDevice is null and there is nothing left to free
  // through.
  if (chunk && gDevice) gDevice->Free(chunk);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<uint8_t> bytes) {
  const std::optional<WavFacts> facts = ReadWavFacts(bytes);
  if (!facts) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->frequency = facts->frequency;
  clip->channels = facts->channels;
  clip->length = facts->seconds();
  // The file's bytes are kept whole, since decoding waits until Start first plays the clip on a
  // device.
  clip->wav = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(Engine& engine, const std::string& path) {
  // The cache holds weak references under the path as given, so a clip lives only while someone
  // uses it, and "hit" and "hit.wav" become two clips of one file.
  AudioSystem* system = AudioSystem::Of(engine);
  if (system)
    if (auto cached = system->clips_[path].lock()) return cached;
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
    engine.log().Warning("audio: refused clip path \"" + path + "\"");
    return nullptr;
  }
  std::filesystem::path file = engine.resources().root() / path;
  // The suffix is appended, not swapped: "hit.ogg" becomes "hit.ogg.wav".
  if (file.extension() != ".wav") file += ".wav";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine.log().Warning("audio: no clip " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = FromWav(path, std::move(bytes));
  if (!clip) {
    engine.log().Warning("audio: clip " + path + " is not a readable WAV file");
    return nullptr;
  }
  if (system) system->clips_[path] = clip;
  return clip;
}

// ---- the system ----

AudioSystem::AudioSystem(Output output) : output_(output) {
  if (output_ != Output::Device) return;
  // Without the plug-in there is no device at all: the system records silently, as headless.
  SoundDevice* device = SoundPlugin(&openError_);
  if (!device) return;
  deviceOpen_ = device->Open(kChannels, &openError_);
  if (!deviceOpen_) {
    // No sound device (a server, a container): the dummy driver keeps the same code path running.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Null is passed so that openError_ keeps the reason the first attempt failed.
    deviceOpen_ = device->Open(kChannels, nullptr);
    usingDummy_ = deviceOpen_;
  }
  if (deviceOpen_) {
    gDevice = device;
    std::fill(std::begin(gChannelVoice), std::end(gChannelVoice), 0);
  }
}

AudioSystem::~AudioSystem() {
  if (deviceOpen_) {
    // Playback stops before the decoded copies are freed, as the mixer may still be reading them.
    gDevice->Halt(-1);
    // Clips still held elsewhere free their decoded copies now, while the device is open.
    for (auto& [_, weak] : clips_)
      if (auto clip = weak.lock(); clip && clip->chunk) {
        gDevice->Free(clip->chunk);
        // Start decodes only when chunk is null, so a clip that outlives this system must not keep
        // the freed pointer.
        clip->chunk = nullptr;
      }
    gDevice->Close();
    gDevice = nullptr;
  }
}

AudioSystem* AudioSystem::Of(Engine& engine) {
  return engine.GetModule<AudioSystem>();
}

AudioSystem::Voice* AudioSystem::FindVoice(int id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(int id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

int AudioSystem::Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
                       bool mute, bool oneShot) {
  if (!clip) return -1;
  if (!engine_) engine_ = &source.engine();
  now_ = source.engine().time().time;
  volume = std::clamp(volume, 0.0f, 1.0f);
  // Recorded before the device is tried, so a sound that is then dropped still appears in the
  // list.
  played_.push_back(PlayedSound{clip->name, source.object().name, volume, oneShot, loop, mute, now_});
  Voice v;
  v.id = nextVoice_++;
  if (deviceOpen_) {
    if (!clip->chunk) clip->chunk = gDevice->Decode(clip->wav);
    if (!clip->chunk) return -1;
    int channel = gDevice->Play(clip->chunk, loop);
    if (channel < 0 || channel >= kChannels) return -1;  // every channel busy: the sound is dropped
    gDevice->SetVolume(channel, mute ? 0 : volume);
    // Taking over the channel makes any older voice that used it count as finished.
    gChannelVoice[channel] = v.id;
    v.channel = channel;
  } else {
    // Without a device, a 2 second clip started at 10 ends at 12; a loop has no end.
    v.endTime = loop ? std::numeric_limits<double>::infinity() : now_ + clip->length;
  }
  voices_.push_back(v);
  return v.id;
}

void AudioSystem::StopVoice(int id) {
  Voice* v = FindVoice(id);
  if (!v) return;
  // The channel may have passed to another sound. If voice 5 ended on channel 3 and voice 9 now
  // owns it, stopping 5 must not halt 9.
  if (v->channel >= 0 && gChannelVoice[v->channel] == id) {
    gDevice->Halt(v->channel);
    gChannelVoice[v->channel] = 0;
  }
  std::erase_if(voices_, [&](const Voice& x) { return x.id == id; });
}

bool AudioSystem::VoicePlaying(int id) const {
  const Voice* v = FindVoice(id);
  if (!v) return false;
  if (v->channel >= 0) return gChannelVoice[v->channel] == id && gDevice->Playing(v->channel);
  return now_ < v->endTime;
}

void AudioSystem::SetPaused(bool paused) {
  if (deviceOpen_) gDevice->SetPaused(paused);
}

void AudioSystem::SetVoiceVolume(int id, float volume) {
  Voice* v = FindVoice(id);
  if (v && v->channel >= 0 && gChannelVoice[v->channel] == id) gDevice->SetVolume(v->channel, volume);
}

void AudioSystem::LateFrame(Engine& engine) {
  engine_ = &engine;
  // Looks one frame ahead: at time 2.49 with a 0.02 step, a silent voice ending at 2.5 is already
  // dropped.
  now_ = engine.time().time + engine.time().deltaTime;
  std::erase_if(voices_, [&](const Voice& v) { return !VoicePlaying(v.id); });
}

// ---- sources ----

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  AudioSystem* system = AudioSystem::Of(engine());
  if (!system || !clip) return;
  // Playing again restarts the main voice but leaves one-shots running.
  if (voice_ >= 0) system->StopVoice(voice_);
  voice_ = system->Start(*this, clip, volume, loop, mute, false);
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Stop() {
  AudioSystem* system = AudioSystem::Of(engine());
  if (!system) return;
  if (voice_ >= 0) system->StopVoice(voice_);
  for (auto& [v, _] : oneShots_) system->StopVoice(v);
  voice_ = -1;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  AudioSystem* system = AudioSystem::Of(engine());
  if (!system || !oneShot) return;
  int v = system->Start(*this, oneShot, volume * volumeScale, false, mute, true);
  // The scale is stored so ApplyVolume can work the level out again: at scale 0.8, raising the
  // source from 0.5 to 1 takes the sound from 0.4 to 0.8.
  if (v >= 0) oneShots_.emplace_back(v, volumeScale);
}

bool AudioSource::isPlaying() const {
  AudioSystem* system = AudioSystem::Of(engine());
  if (!system) return false;
  if (voice_ >= 0 && system->VoicePlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const auto& o) { return system->VoicePlaying(o.first); });
}

void AudioSource::ApplyVolume() {
  AudioSystem* system = AudioSystem::Of(engine());
  if (!system) return;
  if (voice_ >= 0) system->SetVoiceVolume(voice_, mute ? 0 : volume);
  for (auto& [v, scale] : oneShots_) system->SetVoiceVolume(v, mute ? 0 : volume * scale);
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Update() {
  AudioSystem* system = AudioSystem::Of(engine());
  if (system) std::erase_if(oneShots_, [&](const auto& o) { return !system->VoicePlaying(o.first); });
  // Volume and mute are plain fields, so a change is noticed by comparing them with the values
  // last applied.
  if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
}

void AudioSource::OnDisable() {
  // Ends loops and one-shots too, so nothing from a disabled source plays on.
  Stop();
}

}  // namespace cf
