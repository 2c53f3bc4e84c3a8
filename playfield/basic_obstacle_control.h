#pragma once
// BasicObstacleControl: an obstacle of a level; it may slide between its start point and a target,
// or spin. The level loader fills the movement fields before the obstacle is activated.
//
// Only the fields are here so far; the behaviour (slide, spin, hit effect) is to come.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace cf {

class BasicObstacleControl : public Component {
 public:
  std::string obstacleName;
  bool sideMove = false;
  Vec3 target{0};
  float speed = 0;
  float stopTime = 0;

 private:
  Vec3 startPos{0};
  bool moveChk = false;
  float tempTime = 0;
  Vec3 tempTarget{0};

 public:
  bool rotate = false;
  Vec3 rotateAngle{0};
};

}  // namespace cf
