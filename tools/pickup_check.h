#pragma once
// The level tool's look at the dia and tickets of a built level: every pickup must lie on the field
// (inside the fences, its centre above the floor and low enough for the ball to pass through it)
// and clear of every domino and obstacle as they stand before the shot. A pickup that overlaps a
// domino is taken by it at the first physics step; one inside an obstacle can never be taken.
#include <string>
#include <vector>

namespace cf {

class Engine;

// One line per fault, each naming the pickup and its place ("Dia_000 at (0, 0.8, 4): overlaps
// domino DominoCommon007 at (-0.347, 1.1, 3.57)"). Looks at the active objects tagged "Dia" and
// "Ticket" against those tagged "Domino" and "Obstacle"; the overlap test is Bullet's own contact
// test on the objects' colliders.
std::vector<std::string> PickupPlacementFaults(Engine& engine);

}  // namespace cf
