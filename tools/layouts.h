#pragma once
// Scenes laid out by code for the authoring tool: objects placed from their templates, with their
// components' settings, the way a designer places them in an editor.
#include <vector>

#include "game/map_data.h"

namespace cf {

class Engine;

// A small sample level: a bent row of dominos, an obstacle, two dia and a ticket.
void LayOutSample(Engine& engine);
// Places one object per record (dominos, obstacles, dia, tickets) as the records say; false when a
// record names a template that does not exist.
bool LayOutRecords(Engine& engine, const std::vector<MapData>& records);

}  // namespace cf
