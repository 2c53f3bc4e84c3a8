#pragma once
// The level tool's pictures, drawn with cairo: a level seen from above with a shot's flight, and the
// plot of the win share by level.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/map_data.h"

namespace cf {

struct LevelPicture {
  std::string title;             // drawn above the field
  std::string caption;           // drawn below it (the shot and its outcome)
  std::vector<MapData> records;  // what stands on the field
  std::vector<Vec3> flight;      // the ball's places, drawn as a line (may be empty)
};

// The field from above (far fence at the top, +x to the right): dominos as their bodies in their
// colour with a tick on the side they fall to, obstacles with their sliding path or spinning reach,
// dia and the ticket, the ball's start and the flight. False (and why) when the PNG cannot be written.
bool DrawLevel(const LevelPicture& picture, const std::string& png, std::string* why);

struct ShareBar {
  int level = 0;
  double winShare = 0;  // 0 to 1
};

// Win share (per cent) by level, with the packs of ten marked and each pack's median drawn.
bool DrawWinSharePlot(const std::vector<ShareBar>& levels, const std::string& png, std::string* why);

}  // namespace cf
