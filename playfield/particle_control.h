#pragma once
// ParticleControl: the dia pickup. Whatever enters its trigger takes it: the gem hides, particles
// burst, the coin sound plays, and the object switches off a second later.
//
// Only the declaration is here so far; the behaviour is to come.
#include "engine/core/component.h"

namespace cf {

class ParticleControl : public Component {};

}  // namespace cf
