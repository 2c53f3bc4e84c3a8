#pragma once
// The names of the project: the layers the level objects sit on and the tags the game reads. The
// engine's layer table starts with its own few layers; the game puts these into it when its content
// is registered, before any level object is built.
//
//   8 "Domino", 9 "Fence", 10 "Obstacle", 11 "Ball" (the ball's layer), 12 "Floor", 13 "Slope",
//   14 "GameOver"
namespace cf {

class Layers;

namespace layers {
inline constexpr int kBall = 11;
}  // namespace layers

// An object's tag is free text; these are the ones the game uses.
namespace tags {
inline constexpr const char* kUntagged = "Untagged";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kDomino = "Domino";
inline constexpr const char* kObstacle = "Obstacle";
inline constexpr const char* kDia = "Dia";
inline constexpr const char* kTicket = "Ticket";
inline constexpr const char* kTile = "Tile";
inline constexpr const char* kUi = "Ui";
}  // namespace tags

void DefineGameLayers(Layers& table);

}  // namespace cf
