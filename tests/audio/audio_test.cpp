// Sound: clips from WAV resources, sources, and what the headless recorder (and the mixer on SDL's
// dummy device) report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of a sine tone, written by hand so the test carries no sound files.
std::vector<uint8_t> ToneWav(float seconds, float hz, int rate = 22050) {
  // The fraction is cut off: 0.1 s at 22050 Hz gives 2205 samples, so 4410 bytes of sound.
  int samples = static_cast<int>(seconds * rate);
  std::vector<uint8_t> out;
  // WAV numbers are little-endian, so the lowest byte goes first: 22050 (0x5622) is written as 22
  // 56 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
  };
  tag("RIFF");
  // The RIFF length counts what follows it: 4 bytes for WAVE, 24 for the whole format chunk and 8
  // for the data chunk's header make 36, plus two bytes a sample. For 2205 samples that is 4446.
  u32(36 + samples * 2);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per frame, then bits per sample; they must agree with each other.
  // One channel of 16 bits is 2 bytes a frame, so 22050 Hz gives 44100 bytes a second.
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(samples * 2);
  // The peak of 8000 stays well inside the 16-bit range of 32767. The value goes through `int16_t`
  // first because converting a negative floating-point number straight to an unsigned type is
  // undefined.
  for (int i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(2 * 3.14159265f * hz * i / rate))));
  return out;
}

// Gives each test its own resource folder with two good clips and a damaged one. Tests build their
// engine on it through `MakeEngine` and hold it in a local variable, so the engine is gone before
// `TearDown` deletes the files.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs going on at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("cf_audio_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "Sound");
    Write("Sound/Click.wav", ToneWav(0.1f, 880));
    Write("Sound/Music.wav", ToneWav(0.5f, 220));
    // Starts with the right four letters, so a check of the RIFF tag alone would not refuse it.
    std::ofstream(root / "Sound" / "Broken.wav") << "RIFF but not really";
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // The output must be chosen here, as the audio module is added with it: the recorder for tests
  // of what was asked for, the device for tests that go through SDL.
  std::unique_ptr<Engine> MakeEngine(AudioSystem::Output output) {
    EngineSetup setup;
    setup.resourcesRoot = root;
    auto e = std::make_unique<Engine>(std::move(setup));
    e->AddModule<AudioSystem>(output);
    return e;
  }
  fs::path root;
};

TEST_F(AudioTest, ClipsLoadByResourcePathWithTheirLength) {
  auto engine = MakeEngine(AudioSystem::Output::Recorder);
  auto click = AudioClip::Load(*engine, "Sound/Click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->name, "Sound/Click");
  EXPECT_NEAR(click->length, 0.1f, 1e-3);
  EXPECT_EQ(click->frequency, 22050);
  // The second load must return the very same clip, not an equal copy.
  EXPECT_EQ(AudioClip::Load(*engine, "Sound/Click"), click);  // loaded once
  // Missing, damaged and escaping paths give nothing and a log line, never a crash.
  EXPECT_FALSE(AudioClip::Load(*engine, "Sound/Nothing"));
  EXPECT_TRUE(engine->log().Contains("no clip Sound/Nothing"));
  EXPECT_FALSE(AudioClip::Load(*engine, "Sound/Broken"));
  EXPECT_TRUE(engine->log().Contains("not a readable WAV"));
  EXPECT_FALSE(AudioClip::Load(*engine, "../outside"));
  EXPECT_TRUE(engine->log().Contains("refused"));
}

TEST_F(AudioTest, TheRecorderKeepsAOneShotPlayedWhileMuted) {
  auto engine = MakeEngine(AudioSystem::Output::Recorder);
  Object& o = engine->CreateObject("SoundManager");
  AudioSource& effects = o.AddComponent<AudioSource>();
  effects.mute = true;
  effects.volume = 0.8f;
  effects.PlayOneShot(AudioClip::Load(*engine, "Sound/Click"), 0.5f);
  const auto& played = AudioSystem::Of(*engine)->played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, "Sound/Click");
  EXPECT_EQ(played[0].source, "SoundManager");
  EXPECT_TRUE(played[0].oneShot);
  EXPECT_TRUE(played[0].mute);
  EXPECT_FALSE(played[0].loop);
  // The source's volume times the shot's own: 0.8 x 0.5 = 0.4. Mute is recorded beside it and does
  // not turn it to zero.
  EXPECT_NEAR(played[0].volume, 0.4f, 1e-6);
  // It plays silently for its length, then ends.
  EXPECT_TRUE(effects.isPlaying());
  // Ten frames are about 0.167 s, past the end of the 0.1 s click.
  for (int i = 0; i < 10; ++i) engine->Frame(1.0f / 60);
  EXPECT_FALSE(effects.isPlaying());
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndOneShotsLayerOverThem) {
  auto engine = MakeEngine(AudioSystem::Output::Recorder);
  Object& o = engine->CreateObject("Music");
  AudioSource& music = o.AddComponent<AudioSource>();
  music.clip = AudioClip::Load(*engine, "Sound/Music");
  music.loop = true;
  music.Play();
  music.PlayOneShot(AudioClip::Load(*engine, "Sound/Click"));
  music.PlayOneShot(AudioClip::Load(*engine, "Sound/Click"));
  for (int i = 0; i < 120; ++i) engine->Frame(1.0f / 60);  // two seconds: four times the clip
  // Both clicks ended long ago, so only the loop can still be keeping the source busy.
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  // A reference to the live list, not a copy: it reads 3 entries here and 4 at the end of the
  // test.
  const auto& played = AudioSystem::Of(*engine)->played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_TRUE(played[0].loop);
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_TRUE(played[1].oneShot && played[2].oneShot);
  // A source with playOnAwake starts when its object is created; one without a clip plays nothing.
  Object& o2 = engine->CreateObject("Ambience");
  // Switched off before the component is added, so that the clip and `playOnAwake` are both set by
  // the time the object becomes active.
  o2.SetActive(false);
  AudioSource& a = o2.AddComponent<AudioSource>();
  a.clip = AudioClip::Load(*engine, "Sound/Music");
  a.playOnAwake = true;
  o2.SetActive(true);
  EXPECT_TRUE(a.isPlaying());
  AudioSource& silent = engine->CreateObject("Silent").AddComponent<AudioSource>();
  silent.Play();
  EXPECT_FALSE(silent.isPlaying());
  // The ambience added the fourth entry; playing the source without a clip added none.
  EXPECT_EQ(played.size(), 4u);
  // Disabling a source stops it.
  o2.SetActive(false);
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(AudioTest, TheMixerPlaysOnSdlsDummyDevice) {
  // Must come before the engine is made, since SDL looks at this variable when its audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto engine = MakeEngine(AudioSystem::Output::Device);
  AudioSystem* audio = AudioSystem::Of(*engine);
  ASSERT_TRUE(audio->deviceOpen());
  AudioSource& s = engine->CreateObject("Source").AddComponent<AudioSource>();
  s.clip = AudioClip::Load(*engine, "Sound/Music");
  s.loop = true;
  s.Play();
  engine->Frame(1.0f / 60);
  EXPECT_TRUE(s.isPlaying());
  s.mute = true;  // follows mute changes while playing
  engine->Frame(1.0f / 60);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  // Looping, the mute change and the stop add no entries; only the call to `Play` is recorded.
  EXPECT_EQ(audio->played().size(), 1u);
}

TEST_F(AudioTest, AnUnusableDeviceFallsBackToTheDummyDriver) {
  // SDL knows no driver of this name, so the first attempt to open the device fails and the
  // fallback has to take over.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto engine = MakeEngine(AudioSystem::Output::Device);
  AudioSystem* audio = AudioSystem::Of(*engine);
  EXPECT_TRUE(audio->deviceOpen());
  EXPECT_TRUE(audio->usingDummyDriver());
  // The first failure stays readable even though a device did open in the end.
  EXPECT_FALSE(audio->openError().empty());
  AudioSource& s = engine->CreateObject("Source").AddComponent<AudioSource>();
  s.PlayOneShot(AudioClip::Load(*engine, "Sound/Click"));
  EXPECT_EQ(audio->played().size(), 1u);
  // The environment belongs to the whole process, so the bad name is removed before another test
  // can start SDL with it.
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace cf
