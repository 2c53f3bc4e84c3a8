#pragma once
// The physics area in one include.
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
