#pragma once
// The level tool's look at the dominos of a built level before any shot: left alone, every domino
// must stay where it stands. One that moves was placed off the floor, leaning on something, or in
// the path of a sliding or spinning obstacle — and an obstacle's shove does not count a domino, so a
// chain that depends on one is left to chance.
#include <string>
#include <vector>

namespace cf {

class Engine;

// Plays `seconds` of frames with no touch (the level as it waits for its shot) and gives one line
// per domino that moved more than 2 cm or turned more than 3°, naming it and its place
// ("domino DominoCommon003 at (1.926, 1.1, 2.739): moves before the shot (...)"). The level is
// left as the frames left it.
std::vector<std::string> DominosDisturbedBeforeTheShot(Engine& engine, float seconds = 6);

}  // namespace cf
