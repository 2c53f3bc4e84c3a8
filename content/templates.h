#pragma once
// The templates of the level objects, as an editor would hold them: the twelve dominos
// ("Domino/DominoCommon000" ... "Domino/DominoCommon011"), the obstacles ("Obstacle/<name>"), the
// balls ("Ball/Common00" ... "Ball/Common23", "Ball/Unique00" ...) and the two pickups
// ("Pickup/Dia", "Pickup/Ticket").
#include <string>
#include <vector>

namespace cf {

class Engine;

namespace content {

inline constexpr int kDominoCount = 12;
inline constexpr int kCommonBallCount = 24;
inline constexpr int kUniqueBallCount = 9;

// The template names of the obstacles, each under "Obstacle/".
const std::vector<std::string>& ObstacleNames();
std::string DominoPath(int n);  // "Domino/DominoCommon00n"
std::string CommonBallPath(int n);
std::string UniqueBallPath(int n);
inline constexpr const char* kDiaPath = "Pickup/Dia";
inline constexpr const char* kTicketPath = "Pickup/Ticket";

// Registers every template with the engine's resources (again is harmless: same content).
void RegisterTemplates(Engine& engine);

}  // namespace content
}  // namespace cf
