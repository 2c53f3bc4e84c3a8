#pragma once
// How the level tool's fault lines name a place on the field: "(1.926, 1.1, 2.739)".
#include <cstdio>
#include <string>

#include "engine/core/math.h"

namespace cf {

inline std::string PlaceText(Vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", p.x, p.y, p.z);
  return buf;
}

}  // namespace cf
