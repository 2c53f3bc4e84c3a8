#pragma once
// Named layers (0 to 31) and the table of which layers collide, plus the tags the project knows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cf {

class Layers {
 public:
  static constexpr int kCount = 32;
  // The project's table: the engine's usual first layers, then "Domino", "Fence", "Obstacle",
  // "Floor", "Slope", "GameOver", with the ball's layer at number 11.
  Layers();

  void Define(int layer, const std::string& name);
  // -1 when no layer has this name.
  int NameToLayer(const std::string& name) const;
  const std::string& LayerToName(int layer) const;
  // A mask with the bits of the named layers.
  uint32_t Mask(const std::vector<std::string>& names) const;

  void SetCollides(int a, int b, bool collides);
  bool Collides(int a, int b) const;

  static constexpr int kBallLayer = 11;

 private:
  std::array<std::string, kCount> names_;
  std::array<uint32_t, kCount> collides_;
};

// The tags of the project; an object's tag is free text, these are the ones the game uses.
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

}  // namespace cf
