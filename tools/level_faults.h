#pragma once
// The level tool's look at one level as the game builds it, and its way of writing a laid-out
// level: the pieces of `check` and `save-scene` that the generator runs on its candidates too.
// Both build an engine: the generator calls them in a process of its own (tools/play_pool.h).
#include <string>
#include <vector>

#include "game/level_events.h"
#include "game/map_data.h"

namespace cf {

struct CheckedLevel {
  LevelBuilt built;
  std::vector<std::string> faults;  // one line each, as `check` prints them after "fault: "
};

// Builds level n (or, when `file` is not empty, that level file) as the game's start sequence does
// and lists every fault: the loader's lines about its data, misplaced dia and tickets, and dominos
// that move while the level waits six seconds for its shot.
CheckedLevel CheckLevel(const std::string& resources, int n, const std::string& file = "");

// Lays the records out in the game scene from their templates and writes them with the authoring
// tool's MapDataSave as dir/name.json; false (and why) when a template is missing or the write failed.
bool SaveThroughTool(const std::string& resources, const std::vector<MapData>& records,
                     const std::string& dir, const std::string& name, std::string* why);

}  // namespace cf
