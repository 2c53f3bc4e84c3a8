#pragma once
// A panel that covers the screen's safe area (the part a notch or a rounded corner leaves free),
// less a strip kept free at the bottom (for the ad banner), in its canvas's units. What is laid out
// inside it keeps clear of the notch on every phone.
#include "engine/core/component.h"

namespace cf {

class SafeAreaPanel : public Component {
 public:
  // Canvas units kept free above the safe area's bottom edge.
  float bottomReserve = 0;
  // Places the panel now (it also follows the screen in every frame step).
  void Fit();
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace cf
