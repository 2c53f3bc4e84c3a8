/*
 * Builds the three shop grids and carries a tap on an item through to a purchase. ItemSetting
 * gives the items a listener that calls BuyButton, which equips an owned item, asks for an ad, or
 * lets PriceCheck arm the shared buy button with PurchaseItem. Balls share one numbering in
 * ballIndex and tempballindex, common ones first and unique ones from commonBallCount on, while
 * the grids and owned lists count from 0 within their kind. The temp indexes remember the last
 * tapped item so that the next tap can take its frame off.
 */
#include "economy/shop_manager.h"

#include <algorithm>
#include <stdexcept>

#include "economy/admob.h"
#include "economy/shop_grid.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/game_manager.h"
#include "game/save_calls.h"
#include "shell/sound_manager.h"

namespace cf {

namespace {

// These kinds travel as the type argument from the item's listener to BuyButton, PriceCheck and
// PurchaseItem.
constexpr int kCommon = 0, kDomino = 1, kUnique = 2;
constexpr int kButtonSound = 3;

// The unique balls unlocked by a rewarded ad instead of dia, and the reward path of each.
const char* AdUnlockPath(int place) {
  // Places count within the unique grid, without commonBallCount. The strings have to match
  // Admob's reward paths; nullptr means that the ball is sold for dia.
  switch (place) {
    case 2:
      return "uniball2";
    case 5:
      return "uniball5";
    case 8:
      return "uniball8";
    default:
      return nullptr;
  }
}

bool Holds(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void PlayButtonSound() {
  SoundManager::PlayEffectIfSoundOn(kButtonSound);
}

// Gives nullptr both for an index outside the grid and for an item that was never built, so
// callers may pass an index unchecked.
Object* Item(const std::vector<Ref<Object>>& items, int k) {
  if (k < 0 || static_cast<size_t>(k) >= items.size()) return nullptr;
  return items[k].Get();
}

Image* PartImage(Object* item, size_t child) {
  Object* part = item ? item->GetChild(child) : nullptr;
  return part ? part->GetComponent<Image>() : nullptr;
}

// A place past the end of the pictures leaves the item's present picture alone.
void SetPicture(Object* item, const std::vector<std::string>& pictures, int k) {
  if (!item || k < 0 || static_cast<size_t>(k) >= pictures.size()) return;
  if (auto* picture = item->GetComponent<Image>()) picture->sprite = pictures[k];
}

Button* BuyButtonOf(const Ref<Object>& holder) {
  return holder ? holder->GetComponent<Button>() : nullptr;
}

void SetInteractable(const Ref<Object>& holder, bool on) {
  if (Button* button = BuyButtonOf(holder)) button->interactable = on;
}

// A price from its table: out of range is a fault of the scene's data.
int PriceAt(const std::vector<int>& prices, int point) {
  // The checked access throws std::out_of_range, which BuyButton catches; a negative point becomes
  // a huge index and throws too.
  return prices.at(static_cast<size_t>(point));
}

}  // namespace

// slotFrame holds the plain frame at 0 and the selected one at 1. A missing item or picture
// changes nothing.
void ShopManager::SetFrame(const std::vector<Ref<Object>>& items, int k, bool selected) {
  const size_t which = selected ? 1 : 0;
  if (which >= slotFrame.size()) return;
  if (Image* frame = PartImage(Item(items, k), 0)) frame->sprite = slotFrame[which];
}

void ShopManager::ItemSetting() {
  // The entries refer to the manager's own members, so filling grid.items below fills ballMakeItem
  // and the other lists themselves.
  struct Grid {
    const std::vector<int>& prices;
    const std::vector<std::string>& gray;
    const Template* frame;
    std::vector<Ref<Object>>& items;
    Ref<Object>& content;
    int kind;
  } grids[] = {
      {ballPrice, ballItemGrayImage, ballItemFrame, ballMakeItem, commonBallShopContent, kCommon},
      {uniqueBallPrice, uniqueBallItemGrayImage, ballItemFrame, uniqueBallMakeItem, uniqueBallShopContent,
       kUnique},
      {dominoPrice, dominoItemGrayImage, dominoItemFrame, dominoMakeItem, dominoShopContent, kDomino},
  };
  Engine& e = engine();
  for (Grid& grid : grids) {
    if (!grid.frame) {
      e.log().Error("ShopManager: no item template for a shop grid; the grid stays empty");
      continue;
    }
    // Sized before the items are built, so that an item's index stays its place even when an
    // earlier one could not be instantiated.
    grid.items.assign(grid.prices.size(), Ref<Object>());
    if (grid.gray.size() < grid.prices.size())
      e.log().Warning("ShopManager: " + std::to_string(grid.gray.size()) + " pictures for " +
                      std::to_string(grid.prices.size()) +
                      " prices; the items past them keep the template's picture");
    for (size_t j = 0; j < grid.prices.size(); ++j) {
      const int place = static_cast<int>(j);
      Object* item = e.Instantiate(grid.frame, Vec3(0), IdentityRotation(), grid.content.Get());
      if (!item) continue;
      grid.items[j] = item;
      SetPicture(item, grid.gray, place);
      SetFrame(grid.items, place, false);
      Object* priceIcon = item->GetChild(1);
      Object* priceText = item->GetChild(2);
      // A ball unlocked by an ad shows the ad icon in place of a price.
      if (grid.kind == kUnique && AdUnlockPath(place)) {
        if (auto* icon = priceIcon ? priceIcon->GetComponent<Image>() : nullptr) icon->sprite = AdFreeIcon;
        if (priceText) priceText->SetActive(false);
      }
      if (auto* text = priceText ? priceText->GetComponent<Text>() : nullptr)
        text->text = std::to_string(grid.prices[j]);
      if (auto* button = item->GetComponent<Button>()) {
        // The listener copies place and kind, because grid is gone once this method returns, and
        // tests the Ref in case the shop is gone by the time of the tap.
        Ref<ShopManager> self(this);
        const int kind = grid.kind;
        button->AddListener([self, place, kind] {
          if (self) self->BuyButton(place, kind);
        });
      }
    }
    // Arrange reads the number of children, so it has to wait until the grid's last item is built.
    if (ShopGrid* layout = grid.content ? grid.content->GetComponent<ShopGrid>() : nullptr) layout->Arrange();
  }
  KeepPictures();
}

// Holds on to gray and coloured pictures alike, since a purchase switches an item from one to the
// other while the shop is in use.
void ShopManager::KeepPictures() {
  Renderer* renderer = Renderer::Of(engine());
  if (!renderer) return;
  for (const auto* list : {&ballItemImage, &ballItemGrayImage, &uniqueBallItemImage, &uniqueBallItemGrayImage,
                           &dominoItemImage, &dominoItemGrayImage, &slotFrame})
    for (const std::string& name : *list)
      if (auto texture = renderer->LoadTexture(engine(), name)) keptPictures_.push_back(std::move(texture));
  for (const std::string& name : {diaIcon, AdFreeIcon})
    if (auto texture = name.empty() ? nullptr : renderer->LoadTexture(engine(), name))
      keptPictures_.push_back(std::move(texture));
}

// Turns owned items from gray to colour and hides their icon and price. The numbers in owned are
// places in this grid, so unique balls come without commonBallCount.
void ShopManager::MarkOwned(const std::vector<Ref<Object>>& items, const std::vector<int>& owned,
                            const std::vector<std::string>& colour) {
  for (int k : owned) {
    Object* item = Item(items, k);
    if (!item) continue;
    SetPicture(item, colour, k);
    if (Object* icon = item->GetChild(1)) icon->SetActive(false);
    if (Object* price = item->GetChild(2)) price->SetActive(false);
  }
}

// Clears the frames of the common grid only, then frames the equipped ball in whichever grid it
// belongs to. If there are 24 common balls, ballIndex 26 is place 2 of the unique grid.
void ShopManager::BallPurchaseConfirmation() {
  GameManager& game = GameManager::Instance();
  for (size_t k = 0; k < ballMakeItem.size(); ++k) SetFrame(ballMakeItem, static_cast<int>(k), false);
  if (game.ballIndex < GameManager::commonBallCount)
    SetFrame(ballMakeItem, game.ballIndex, true);
  else
    SetFrame(uniqueBallMakeItem, game.ballIndex - GameManager::commonBallCount, true);
  MarkOwned(ballMakeItem, game.ballPurchaseItem, ballItemImage);
}

// The counterpart for the unique grid. BuyButton also calls it after an ad request, to move the
// frame from the tapped ball back to the equipped one.
void ShopManager::UniqueBallPurchaseConfirmation() {
  GameManager& game = GameManager::Instance();
  for (size_t k = 0; k < uniqueBallMakeItem.size(); ++k)
    SetFrame(uniqueBallMakeItem, static_cast<int>(k), false);
  if (game.ballIndex < GameManager::commonBallCount)
    SetFrame(ballMakeItem, game.ballIndex, true);
  else
    SetFrame(uniqueBallMakeItem, game.ballIndex - GameManager::commonBallCount, true);
  MarkOwned(uniqueBallMakeItem, game.uniqueBallPurchaseItem, uniqueBallItemImage);
}

// Clears no frames itself: in a purchase it relies on BuyButton having taken them off the equipped
// and the last tapped domino.
void ShopManager::DominoPurchaseConfirmation() {
  GameManager& game = GameManager::Instance();
  SetFrame(dominoMakeItem, game.dominoIndex, true);
  MarkOwned(dominoMakeItem, game.dominoPurchaseItem, dominoItemImage);
}

// Only the frames change; the temp indexes keep their values. If the last tapped item is also the
// equipped one, it loses its frame here until a confirmation method draws it again.
void ShopManager::ClearPickedFrames() {
  // A unique ball counts from commonBallCount.
  if (tempballindex > GameManager::commonBallCount - 1)
    SetFrame(uniqueBallMakeItem, tempballindex - GameManager::commonBallCount, false);
  else
    SetFrame(ballMakeItem, tempballindex, false);
  SetFrame(dominoMakeItem, tempdominoindex, false);
}

// Adds a listener without removing earlier ones, so Destroy has to run first; otherwise one press
// would also try to buy items tapped before. A balance equal to the price is enough.
void ShopManager::PriceCheck(const Ref<Object>& buyObject, int price, int point, int type) {
  Button* button = BuyButtonOf(buyObject);
  if (!button) return;
  if (GameManager::Instance().tempUserDia < price) {
    button->interactable = false;
    return;
  }
  button->interactable = true;
  Ref<ShopManager> self(this);
  button->AddListener([self, point, type] {
    if (self) self->PurchaseItem(point, type);
  });
}

void ShopManager::BuyButton(int point, int type) {
  // Comes first so that the purchase armed by the previous tap is gone, whichever branch this tap
  // takes.
  Destroy();
  PlayButtonSound();
  GameManager& game = GameManager::Instance();
  constexpr int common = GameManager::commonBallCount;
  try {
    if (type == kCommon) {
      if (game.ballIndex < common) SetFrame(ballMakeItem, game.ballIndex, false);
      // The bounds 23 here and 24 in the unique branch divide the same numbering as
      // commonBallCount and have to be kept in step with it.
      if (tempballindex <= 23 && tempballindex != point) SetFrame(ballMakeItem, tempballindex, false);
      SetFrame(ballMakeItem, point, true);
      if (Holds(game.ballPurchaseItem, point)) {
        // An owned ball is equipped by the tap itself, with no purchase step.
        game.ballIndex = point;
        SetInteractable(ballBuyObject, false);
      } else {
        PriceCheck(ballBuyObject, PriceAt(ballPrice, point), point, type);
      }
      tempballindex = point;
    } else if (type == kUnique) {
      if (game.ballIndex >= common) SetFrame(uniqueBallMakeItem, game.ballIndex - common, false);
      if (tempballindex != point + common && tempballindex >= 24)
        SetFrame(uniqueBallMakeItem, tempballindex - common, false);
      SetFrame(uniqueBallMakeItem, point, true);
      if (Holds(game.uniqueBallPurchaseItem, point)) {
        game.ballIndex = point + common;
        SetInteractable(ballBuyObject, false);
      } else if (const char* path = AdUnlockPath(point)) {
        // The ball is not owned yet and the reward may never come, so nothing is equipped: the buy
        // button is disabled and the confirmation puts the frame back on the equipped ball.
        SetInteractable(ballBuyObject, false);
        if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd(path);
        UniqueBallPurchaseConfirmation();
      } else {
        PriceCheck(ballBuyObject, PriceAt(uniqueBallPrice, point), point, type);
      }
      // Stored in the shared numbering, so that the next tap can tell which grid the frame has to
      // come off.
      tempballindex = point + common;
    } else if (type == kDomino) {
      // Dominoes have a numbering of their own, so no offset is needed in this branch.
      SetFrame(dominoMakeItem, game.dominoIndex, false);
      if (tempdominoindex != point) SetFrame(dominoMakeItem, tempdominoindex, false);
      SetFrame(dominoMakeItem, point, true);
      if (Holds(game.dominoPurchaseItem, point)) {
        game.dominoIndex = point;
        SetInteractable(dominoBuyObject, false);
      } else {
        PriceCheck(dominoBuyObject, PriceAt(dominoPrice, point), point, type);
      }
      tempdominoindex = point;
    }
  } catch (const std::out_of_range&) {
    // An item without a price: the tap ends here, the buy button stays cleared.
    engine().log().Warning("ShopManager: item " + std::to_string(point) + " of kind " + std::to_string(type) +
                           " has no price");
  }
}

// Checks first, then takes a copy of the state, changes it, saves and logs. The order matters:
// once the copy is taken, a failure up to the log entry can be undone from it.
void ShopManager::PurchaseItem(int point, int type) {
  PlayButtonSound();
  GameManager& game = GameManager::Instance();
  const std::vector<int>* prices = type == kCommon   ? &ballPrice
                                   : type == kUnique ? &uniqueBallPrice
                                   : type == kDomino ? &dominoPrice
                                                     : nullptr;
  if (!prices || point < 0 || static_cast<size_t>(point) >= prices->size()) return;
  const int price = (*prices)[point];
  // Tested again here because the balance may have changed since PriceCheck armed the button.
  if (game.tempUserDia < price) return;
  // An item already owned is never paid for again (the tap on it equips it instead).
  const std::vector<int>& owned = type == kCommon   ? game.ballPurchaseItem
                                  : type == kUnique ? game.uniqueBallPurchaseItem
                                                    : game.dominoPurchaseItem;
  if (Holds(owned, point)) return;

  // A purchase changes the balance, the owned lists, the equipped item, the save and the gain log
  // together, or nothing at all: whatever fails on the way puts everything back as it was.
  struct Before {
    // shown is the balance the text displayed before the purchase; it serves undo as well as the
    // update of the text at the end.
    int dia, shown, ballIndex, dominoIndex;
    std::vector<int> balls, uniqueBalls, dominos, missingBalls;
  };
  const Before before{game.userDia(),          game.tempUserDia,      game.ballIndex,
                      game.dominoIndex,        game.ballPurchaseItem, game.uniqueBallPurchaseItem,
                      game.dominoPurchaseItem, game.notHaveCommonBall};
  const std::string item = (type == kDomino ? "domino " : "ball ") + std::to_string(point);
  // Restores the state in memory and redraws, but does not save; callers add a save where the
  // stored state may already hold the purchase.
  auto undo = [&](const std::string& why) {
    game.SetUserDia(before.dia);
    game.ballIndex = before.ballIndex;
    game.dominoIndex = before.dominoIndex;
    game.ballPurchaseItem = before.balls;
    game.uniqueBallPurchaseItem = before.uniqueBalls;
    game.dominoPurchaseItem = before.dominos;
    game.notHaveCommonBall = before.missingBalls;
    if (game.DiaText) game.DiaText->text = std::to_string(before.shown);
    // undo also runs inside the exception handler below, so a failing redraw is swallowed here:
    // the values are already restored and the warning still gets logged.
    try {
      if (type == kDomino)
        DominoPurchaseConfirmation();
      else
        BallPurchaseConfirmation();
    } catch (const std::exception&) {
    }
    engine().log().Warning("ShopManager: " + item + " was not bought (" + why + "); nothing changed");
  };
  try {
    // The new item is equipped before the confirmation is called, because that method places the
    // frame by ballIndex or dominoIndex.
    if (type == kCommon)
      game.ballIndex = point;
    else if (type == kUnique)
      game.ballIndex = point + GameManager::commonBallCount;
    else
      game.dominoIndex = point;
    game.SetUserDia(game.userDia() - price);
    if (type == kCommon) {
      game.ballPurchaseItem.push_back(point);
      auto& missing = game.notHaveCommonBall;
      // The daily bonus draws its balls from notHaveCommonBall, so a bought ball has to leave that
      // list or it could be won again.
      missing.erase(std::remove(missing.begin(), missing.end(), point), missing.end());
      BallPurchaseConfirmation();
    } else if (type == kUnique) {
      game.uniqueBallPurchaseItem.push_back(point);
      UniqueBallPurchaseConfirmation();
    } else {
      game.dominoPurchaseItem.push_back(point);
      DominoPurchaseConfirmation();
    }
    // With no save written, restoring the memory is enough; the log entry is not attempted.
    if (!save::SaveUserData()) return undo("the save could not be written");
    const bool logged = type == kDomino ? save::SaveUserLog("domino", point, 1, "dominoshopPurchase", price)
                                        : save::SaveUserLog("ball", point, 1, "ballshopPurchase", price);
    if (!logged) {
      // The save already holds the item: it is written again without it.
      undo("the gain log could not be written");
      save::SaveUserData();
      return;
    }
  } catch (const std::exception& failure) {
    // The exception may have come before or after the save, so the restored state is written in
    // either case.
    undo(failure.what());
    save::SaveUserData();
    return;
  }
  // Reached only after both the save and the log entry succeeded; the text gets the new balance
  // together with the one shown before.
  game.DiaTextUpdate(static_cast<float>(game.tempUserDia), static_cast<float>(before.shown));
  SetInteractable(type == kDomino ? dominoBuyObject : ballBuyObject, false);
}

// Removes the listeners of both buy buttons and destroys nothing. Since BuyButton calls it for
// each tap, tapping a ball also disarms a domino purchase that was waiting for its press, and the
// other way round. Whether a button is interactable stays as it was.
void ShopManager::Destroy() {
  if (Button* button = BuyButtonOf(ballBuyObject)) button->RemoveAllListeners();
  if (Button* button = BuyButtonOf(dominoBuyObject)) button->RemoveAllListeners();
}

}  // namespace cf
