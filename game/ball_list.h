#pragma once
// The scene's lists of templates that the game controller reads: the ball templates (the 24 common
// balls at indices 0 to 23, then the unique balls) and the domino designs.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace cf {

class BallList : public Component {
 public:
  std::vector<const Template*> commonBallList;
};

class DominoList : public Component {
 public:
  std::vector<const Template*> commonDominoList;
};

}  // namespace cf
