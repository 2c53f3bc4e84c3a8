#pragma once
// The play field's behaviours in one include.
#include "playfield/basic_obstacle_control.h"
#include "playfield/domino_control.h"
#include "playfield/fence.h"
#include "playfield/fence_light.h"
#include "playfield/particle_control.h"
#include "playfield/player_control.h"
#include "playfield/ticket_control.h"
