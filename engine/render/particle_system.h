#pragma once
// A burst of small glowing particles: Play() throws burstCount particles out from the object's
// position; they slow, fall and fade over their lifetime. The burst comes from the system's own seeded
// generator, so the same play looks the same every time and game randomness is left untouched.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace cf {

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
};

class ParticleSystem : public Component {
 public:
  int burstCount = 20;
  float lifetime = 0.6f;  // seconds
  Color color{1, 1, 1, 1};
  float startSpeed = 3;     // world units per second
  float startSize = 0.12f;  // world units
  float gravity = 4;        // downward acceleration, world units per second squared
  bool playOnAwake = false;
  bool loop = false;  // a new burst each lifetime while playing
  uint64_t seed = 1;

  void Play();
  void Stop();  // stops emitting and clears the live particles
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Moves the particles on by dt seconds (Update does it with the frame's delta time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;

 private:
  void Burst();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float sinceBurst_ = 0;
  Random random_;
  bool seeded_ = false;
};

}  // namespace cf
