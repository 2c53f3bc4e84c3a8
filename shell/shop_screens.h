#pragma once
// ShopScreens: what the screen manager asks of the shop when the shop's screens open and close.
// The shop (ShopManager, above the shell) is the component that answers; the game scene hands it
// to the screen manager as its shopManager.
#include "engine/core/component.h"

namespace cf {

class ShopScreens : public Component {
 public:
  // The grids show what is owned (in colour, without a price) and what is chosen (in the selected
  // frame).
  virtual void BallPurchaseConfirmation() = 0;
  virtual void UniqueBallPurchaseConfirmation() = 0;
  virtual void DominoPurchaseConfirmation() = 0;
  // The shop is closing: the slots tapped last get their plain frames back.
  virtual void ClearPickedFrames() = 0;
};

}  // namespace cf
