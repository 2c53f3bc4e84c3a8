/*
 * Throws out bursts of particles and moves them until they expire. Play starts a burst, and Update
 * feeds frame time to Simulate, which ages, moves and removes particles and then decides whether
 * to burst again or finish.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace cf {

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Seeds only once: a later Play continues the random sequence, and changing seed has no more
  // effect.
  if (!seeded_) {
    random_.Seed(seed);
    seeded_ = true;
  }
  playing_ = true;
  sinceBurst_ = 0;
  Burst();
}

void ParticleSystem::Stop() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Burst() {
  Vec3 origin = transform().position();
  for (int i = 0; i < burstCount; ++i) {
    // Directions spread over the upper half of a sphere, speeds between half and full start speed.
    float azimuth = random_.Range(0.0f, 6.2831853f);
    float up = random_.Range(0.1f, 1.0f);
    // Makes dir unit length: up 0.6 gives side 0.8.
    float side = std::sqrt(std::max(0.0f, 1 - up * up));
    Vec3 dir(side * std::cos(azimuth), up, side * std::sin(azimuth));
    Particle p;
    p.position = origin;
    p.velocity = dir * (startSpeed * random_.Range(0.5f, 1.0f));
    p.lifetime = lifetime * random_.Range(0.7f, 1.0f);
    p.size = startSize * random_.Range(0.6f, 1.0f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // A step of 0.1 s keeps 85% of the velocity; the clamp stops long steps from reversing it.
    p.velocity *= std::max(0.0f, 1 - 1.5f * dt);  // air slows them
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  sinceBurst_ += dt;
  if (loop && sinceBurst_ >= lifetime) {
    sinceBurst_ = 0;
    // At most one burst per call, however large dt is.
    Burst();
  } else if (!loop && particles_.empty()) {
    // A single burst counts as playing until its last particle is gone.
    playing_ = false;
  }
}

void ParticleSystem::Update() {
  Simulate(engine().time().deltaTime);
}

}  // namespace cf
