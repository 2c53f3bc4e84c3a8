#pragma once
// The random generator, seeded and injected so a run can be replayed exactly.
#include <cstdint>

namespace cf {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  // A whole number from min up to but not including maxExclusive; min when the range is empty.
  int Range(int min, int maxExclusive);
  // A float from min to max, both included.
  float Range(float min, float max);
  uint64_t Next();

 private:
  uint64_t state_[4];
};

}  // namespace cf
