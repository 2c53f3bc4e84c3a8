// A clip's rate, channels and length are read without a sound library, and agree with what SDL
// reads from the same file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/wav_facts.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// One sample format to write. The tags used below are 1 for PCM, 3 for float, 6 for A-law and 7
// for mu-law.
struct Encoding {
  const char* what;
  uint16_t tag;  // the format tag; 0xFFFE puts `sub` in an extensible format chunk
  uint16_t bits;
  uint16_t sub = 0;
};

// A WAV file of `frames` frames of silence, with a chunk of its own (odd length, padded) before the
// samples, as tools write them.
std::vector<uint8_t> Wav(const Encoding& e, int channels, int rate, int frames) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
  };
  // Bytes in one frame, all channels together: stereo at 24 bits gives 2 x 24 / 8 = 6.
  const uint16_t block = uint16_t(channels * e.bits / 8);
  const bool extensible = e.tag == 0xFFFE;
  tag("RIFF");
  u32(0);  // filled in below
  tag("WAVE");
  tag("fmt ");
  // The extensible body is the plain 16 bytes, a 2-byte extension size and the 22 bytes of
  // extension: 2 for valid bits, 4 for the speaker mask and 16 for the GUID.
  u32(extensible ? 40 : 16);
  u16(e.tag);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * block));
  u16(block);
  u16(e.bits);
  if (extensible) {
    u16(22);
    u16(e.bits);  // valid bits
    // Speaker positions: front centre for mono, front left and front right for stereo.
    u32(channels == 1 ? 0x4 : 0x3);
    u16(e.sub);  // the sub-format GUID: the tag, then KSDATAFORMAT_SUBTYPE's fixed part
    for (uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
      out.push_back(b);
  }
  tag("LIST");
  // The length says 5 although 6 bytes follow, as RIFF leaves the pad out of the count. A reader
  // that forgets the pad looks for the data chunk one byte too early.
  u32(5);
  for (char c : {'I', 'N', 'F', 'O', 'x', '\0'}) out.push_back(uint8_t(c));  // five bytes and the pad
  tag("data");
  u32(uint32_t(frames * block));
  // Silence: the middle value for unsigned 8-bit, 0xD5 / 0xFF for A-law / mu-law, zeros otherwise.
  const uint8_t quiet = e.tag == 6 ? 0xD5 : e.tag == 7 ? 0xFF : (e.bits == 8 && e.tag == 1) ? 0x80 : 0;
  out.insert(out.end(), size_t(frames) * block, quiet);
  // Known only now that everything is written; the length leaves out the RIFF tag and the length
  // field itself, 8 bytes.
  const uint32_t riff = uint32_t(out.size() - 8);
  std::memcpy(&out[4], &riff, 4);
  return out;
}

// All zeros means SDL refused the file.
struct SdlFacts {
  int frequency = 0, channels = 0;
  long long frames = 0;
};

SdlFacts SdlReads(const std::vector<uint8_t>& bytes) {
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close the memory stream itself, whether or not the load succeeds.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &format, &buffer, &length))
    return {};
  // Only the length is needed from here on, so the samples can go at once.
  SDL_FreeWAV(buffer);
  // Uses the sample size SDL reports, which can differ from the file's because SDL decodes some
  // encodings to wider samples. The length counts decoded bytes too, so the division still gives
  // frames: 8820 bytes of 16-bit stereo at 4 bytes a frame are 2205.
  const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
  return {format.freq, format.channels, frameBytes > 0 ? length / frameBytes : 0};
}

TEST(WavFacts, AgreeWithSdlOnEveryEncodingItReads) {
  const Encoding encodings[] = {
      {"8-bit PCM", 1, 8},
      {"16-bit PCM", 1, 16},
      {"24-bit PCM", 1, 24},
      {"32-bit PCM", 1, 32},
      {"32-bit float", 3, 32},
      {"A-law", 6, 8},
      {"mu-law", 7, 8},
      {"extensible 16-bit PCM", 0xFFFE, 16, 1},
      {"extensible float", 0xFFFE, 32, 3},
  };
  for (const Encoding& e : encodings)
    for (int channels : {1, 2}) {
      SCOPED_TRACE(std::string(e.what) + ", " + std::to_string(channels) + " channels");
      // 2205 frames at 22050 Hz last 0.1 s, the length expected below.
      const std::vector<uint8_t> wav = Wav(e, channels, 22050, 2205);
      const SdlFacts sdl = SdlReads(wav);
      // A refusal by SDL would leave zeros to compare with, so it ends the test here with SDL's
      // own reason.
      ASSERT_GT(sdl.frequency, 0) << "SDL reads it: " << SDL_GetError();
      const std::optional<WavFacts> ours = ReadWavFacts(wav);
      ASSERT_TRUE(ours);
      EXPECT_EQ(ours->frequency, sdl.frequency);
      EXPECT_EQ(ours->channels, sdl.channels);
      EXPECT_EQ(ours->frames, sdl.frames);
      EXPECT_NEAR(ours->seconds(), 0.1f, 1e-6);
    }
}

TEST(WavFacts, AgreeWithSdlOnTheShippedClips) {
  int clips = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(CHAINFALL_RESOURCES) / "Sound")) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const SdlFacts sdl = SdlReads(wav);
    const std::optional<WavFacts> ours = ReadWavFacts(wav);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->frequency, sdl.frequency);
    EXPECT_EQ(ours->channels, sdl.channels);
    EXPECT_EQ(ours->frames, sdl.frames);
    ++clips;
  }
  // Without this the test would pass on a folder holding no WAV files.
  EXPECT_GT(clips, 0);
}

TEST(WavFacts, DamagedAndCompressedFilesAreRefused) {
  // The untouched file must be readable first, so that a refusal below comes from the one thing
  // changed.
  const std::vector<uint8_t> good = Wav({"16-bit PCM", 1, 16}, 1, 22050, 100);
  ASSERT_TRUE(ReadWavFacts(good));
  // Applies one change to a fresh copy, so the cases cannot affect each other.
  auto changed = [&](auto change) {
    std::vector<uint8_t> w = good;
    change(w);
    return w;
  };
  // The format body starts after the 12-byte RIFF header and the chunk's own 8 bytes. The samples
  // are the last 200 bytes (100 frames of 2), and the 4-byte data length sits just before them, at
  // 54 in this 258-byte file. Setting its top byte to 0x7F claims about 2 GB.
  const size_t fmtBody = 20, dataLength = good.size() - 200 - 4;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", std::vector<uint8_t>()},
      {"not RIFF", changed([](auto& w) { w[0] = 'X'; })},
      {"cut inside the samples", std::vector<uint8_t>(good.begin(), good.end() - 10)},
      {"cut inside the format", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"no format", changed([](auto& w) { std::memcpy(&w[12], "junk", 4); })},
      {"IMA ADPCM", changed([&](auto& w) { w[fmtBody] = 0x11; })},
      {"64-bit floats (SDL plays none)", Wav({"64-bit float", 3, 64}, 1, 22050, 100)},
      {"no channels", changed([&](auto& w) { w[fmtBody + 2] = 0; })},
      {"a data length past the end", changed([&](auto& w) { w[dataLength + 3] = 0x7F; })},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadWavFacts(c.bytes)) << c.what;
}

}  // namespace
}  // namespace cf
