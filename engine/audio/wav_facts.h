#pragma once
// What the game needs to know of a WAV file before any sound device is open: its rate, its
// channels and how long it plays. Headless runs time their silent voices by it, so they need no
// sound library at all; the device's plug-in decodes the samples when a clip is first played.
//
// Read are the uncompressed encodings SDL plays: integer PCM of 8 to 32 bits, 32-bit floats,
// A-law and mu-law, plain or in WAVE_FORMAT_EXTENSIBLE. Compressed files (ADPCM and the
// like) are refused as unreadable, as is a file whose data chunk runs past its end.
#include <cstdint>
#include <optional>
#include <vector>

namespace cf {

struct WavFacts {
  int frequency = 0;  // samples per second
  int channels = 0;
  long long frames = 0;  // samples per channel
  float seconds() const { return frequency > 0 ? float(frames) / float(frequency) : 0; }
};

std::optional<WavFacts> ReadWavFacts(const std::vector<uint8_t>& bytes);

}  // namespace cf
