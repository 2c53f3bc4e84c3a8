#pragma once
// ShopManager: the ball shop (common and unique balls) and the domino shop: their grids, prices,
// purchases and the marks of owned and equipped items. An item kind is 0 common ball, 1 domino
// design, 2 unique ball.
//
// Not built yet: the fields are in place for the scene to wire, every operation does nothing so far.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace cf {

class ShopManager : public Component {
 public:
  // Pictures are sprite names.
  std::string diaIcon;
  std::string AdFreeIcon;
  std::vector<std::string> slotFrame;
  std::vector<int> ballPrice;
  std::vector<std::string> ballItemImage;
  const Template* ballItemFrame = nullptr;
  Ref<Object> ballBuyObject;
  Ref<Object> commonBallShopContent;
  std::vector<std::string> ballItemGrayImage;
  std::vector<Ref<Object>> ballMakeItem;
  std::vector<int> uniqueBallPrice;
  std::vector<std::string> uniqueBallItemImage;
  std::vector<std::string> uniqueBallItemGrayImage;
  std::vector<Ref<Object>> uniqueBallMakeItem;
  Ref<Object> uniqueBallShopContent;
  std::vector<int> dominoPrice;
  std::vector<std::string> dominoItemImage;
  const Template* dominoItemFrame = nullptr;
  Ref<Object> dominoBuyObject;
  Ref<Object> dominoShopContent;
  std::vector<std::string> dominoItemGrayImage;
  std::vector<Ref<Object>> dominoMakeItem;
  int tempballindex = 0;
  int tempdominoindex = 0;

  void ItemSetting();
  void BuyButton(int point, int type);
  void BallPurchaseConfirmation();
  void UniqueBallPurchaseConfirmation();
  void DominoPurchaseConfirmation();

 private:
  void PurchaseItem(int point, int type);
  void Destroy();
};

}  // namespace cf
