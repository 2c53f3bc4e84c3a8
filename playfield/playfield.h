#pragma once
// The play field's behaviours in one include.
#include "playfield/domino_control.h"
#include "playfield/obstacle_control.h"
#include "playfield/pickup_control.h"
#include "playfield/player_control.h"
