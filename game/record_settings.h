#pragma once
// What a level record sets on the object built from it, the same for the game's loader and the
// level tool's layouts, and what the authoring tool reads back from the object into a record.
#include "engine/core/math.h"
#include "game/map_data.h"

namespace cf {

// The record's rotation as a turn: a record without "Rot" holds the all-zero quaternion, which turns
// nothing; other values are made unit length.
Quat RecordRotation(const Quat& q);

// A level object's behaviour whose settings live in its record of the level file: the domino's
// nineteen display, colour and glow settings, the obstacle's motion (slide or spin, target, speed,
// pauses, turn). The loader hands each its record before the object is switched on; the authoring
// tool writes them back, with the record's kind ("Type") and template name.
class RecordSettings {
 public:
  virtual ~RecordSettings() = default;
  virtual void TakeSettings(const MapData& record) = 0;
  virtual void GiveSettings(MapData& record) const = 0;
};

}  // namespace cf
