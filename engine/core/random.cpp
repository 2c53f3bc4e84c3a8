/*
 * Expands one 64-bit seed into four state words and draws whole numbers and floats from them, so
 * the same seed and the same calls give the same results.
 */
#include "engine/core/random.h"

namespace cf {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
  // SplitMix advances `seed` and maps different inputs to different outputs, so at most one word
  // is zero; an all-zero state would yield zeros forever.
  for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**: the same sequence on every platform, unlike the standard distributions.
uint64_t Random::Next() {
  const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // For a span of 6, limit is UINT64_MAX - 3, a multiple of 6, so the top four draws are retried.
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
  // The 53 bits fit a double exactly, and dividing by 2^53 - 1 lets unit reach 1.
  double unit = static_cast<double>(Next() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (max - min) * unit);
}

}  // namespace cf
