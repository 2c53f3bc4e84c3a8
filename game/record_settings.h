#pragma once
// What a level record sets on the object built from it, the same for the game's loader and the
// level tool's layouts.
#include "engine/core/math.h"
#include "game/map_data.h"

namespace cf {

class DominoControl;
class BasicObstacleControl;

// The record's rotation as a turn: a record without "Rot" holds the all-zero quaternion, which turns
// nothing; other values are made unit length.
Quat RecordRotation(const Quat& q);

// The nineteen domino settings of the record (display, colours, glow), copied into its control.
void CopyDominoSettings(const MapData& r, DominoControl& d);

// The obstacle's motion: slide or spin, target, speed, pauses, turn.
void CopyObstacleSettings(const MapData& r, BasicObstacleControl& o);

}  // namespace cf
