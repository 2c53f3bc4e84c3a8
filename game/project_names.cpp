/*
 * Fills slots 8 to 14 of the layer table; slot 11 takes its number from layers::kBall.
 */
#include "game/project_names.h"

#include "engine/core/layers.h"

namespace cf {

void DefineGameLayers(Layers& table) {
  table.Define(8, "Domino");
  table.Define(9, "Fence");
  table.Define(10, "Obstacle");
  table.Define(layers::kBall, "Ball");
  table.Define(12, "Floor");
  table.Define(13, "Slope");
  table.Define(14, "GameOver");
}

}  // namespace cf
