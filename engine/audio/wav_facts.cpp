/*
 * Walks the chunks of a RIFF/WAVE file to learn its rate, channels and frame count without
 * decoding a sample. ReadWavFacts accepts a format chunk only if Readable knows its encoding, and
 * keeps the facts until a data chunk supplies the length. Bounds are checked before the
 * little-endian helpers read, because those check nothing themselves.
 */
#include "engine/audio/wav_facts.h"

#include <cstring>

namespace cf {

namespace {

uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift; as an int, a top byte of 128 or more would shift into
  // the sign bit.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;

bool Readable(uint16_t encoding, uint16_t bits) {
  switch (encoding) {
    case kPcm:
      return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kFloat:
      return bits == 32;  // SDL plays no 64-bit floats
    case kALaw:
    case kMuLaw:
      return bits == 8;
    default:
      return false;
  }
}

}  // namespace

std::optional<WavFacts> ReadWavFacts(const std::vector<uint8_t>& bytes) {
  const size_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return std::nullopt;
  std::optional<WavFacts> facts;
  uint16_t blockAlign = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t length = U32(b + at + 4);
    const uint8_t* body = b + at + 8;
    const size_t room = size - at - 8;
    if (std::memcmp(b + at, "fmt ", 4) == 0) {
      if (length < 16 || length > room) return std::nullopt;
      uint16_t encoding = U16(body);
      const uint16_t channels = U16(body + 2), bits = U16(body + 14);
      blockAlign = U16(body + 12);
      // The extensible form names its encoding in the first two bytes of its sub-format.
      if (encoding == kExtensible) {
        if (length < 40) return std::nullopt;
        encoding = U16(body + 24);
      }
      const uint32_t rate = U32(body + 4);
      // The block size must match the format, as 2 channels of 16 bits give 4 bytes. This also
      // keeps it from being zero in the division below.
      if (!Readable(encoding, bits) || channels == 0 || rate == 0 || rate > 384000 ||
          blockAlign != channels * (bits / 8))
        return std::nullopt;
      facts = WavFacts{static_cast<int>(rate), channels, 0};
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      // The samples come after the format.
      if (!facts || length > room) return std::nullopt;
      // 176400 bytes at 4 per frame are 44100 frames; an incomplete last frame is not counted.
      facts->frames = length / blockAlign;
      return facts;
    }
    // Chunks are padded to an even length.
    const size_t next = at + 8 + size_t(length) + (length & 1);
    // Where size_t has 32 bits, a huge length can wrap the sum; stopping here avoids walking the
    // same chunks again.
    if (next <= at) return std::nullopt;
    at = next;
  }
  return std::nullopt;
}

}  // namespace cf
