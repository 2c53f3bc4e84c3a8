#include "economy/shop_manager.h"

namespace cf {

void ShopManager::ItemSetting() {}
void ShopManager::BuyButton(int /*point*/, int /*type*/) {}
void ShopManager::BallPurchaseConfirmation() {}
void ShopManager::UniqueBallPurchaseConfirmation() {}
void ShopManager::DominoPurchaseConfirmation() {}
void ShopManager::PurchaseItem(int /*point*/, int /*type*/) {}
void ShopManager::Destroy() {}

}  // namespace cf
