#pragma once
// ShopManager: the ball shop (common and unique balls) and the domino shop: their grids, prices,
// purchases and the marks of owned and equipped items. An item kind is 0 common ball, 1 domino
// design, 2 unique ball.
//
// An item (an instance of ballItemFrame or dominoItemFrame) carries the picture and the button on
// itself; child 0 is the frame image, child 1 the price icon, child 2 the price text. Pictures and
// frames are sprite names. A purchase takes the price off the balance, equips and owns the item,
// saves at once and writes one gain-log record ("ball"/"domino" with the price as dia spent).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "shell/shop_screens.h"

namespace cf {

class Texture;

class ShopManager : public ShopScreens {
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
  void BallPurchaseConfirmation() override;
  void UniqueBallPurchaseConfirmation() override;
  void DominoPurchaseConfirmation() override;
  void ClearPickedFrames() override;

 private:
  void PurchaseItem(int point, int type);
  // Removes every listener from both buy buttons.
  void Destroy();

  // Frame of item k of a grid: slotFrame[1] when selected, else slotFrame[0]; nothing for no item.
  void SetFrame(const std::vector<Ref<Object>>& items, int k, bool selected);
  // Owned items show their colour picture and no price.
  void MarkOwned(const std::vector<Ref<Object>>& items, const std::vector<int>& owned,
                 const std::vector<std::string>& colour);
  // The buy button is bound to the item only while the shown balance pays for it.
  void PriceCheck(const Ref<Object>& buyObject, int price, int point, int type);

  // The pictures of the grids stay loaded for the whole run (the renderer's cache holds them only
  // while someone else does).
  void KeepPictures();
  std::vector<std::shared_ptr<Texture>> keptPictures_;
};

}  // namespace cf
