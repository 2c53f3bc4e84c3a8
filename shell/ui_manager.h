#pragma once
// UiManager: the screen manager. It shows and hides the game's screens (lobby, game, game complete,
// game over, the shops, settings, the rate pop-up), fits them to the safe area and carries the
// settings toggles.
//
// Not built yet: the fields are in place for the scene to wire, every operation does nothing so far.
#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace cf {

class ShopManager;
class ScrollView;

class UiManager : public Component {
 public:
  Ref<Object> lobbyUi;
  Ref<Object> publicUi;
  Ref<Object> remainderUi;
  Ref<Object> gameUi;
  Ref<Object> gameCompleteUi;
  Ref<Object> gameOverUi;
  Ref<Object> dominoShop;
  Ref<Object> ballShop;
  Ref<Object> settingsUi;
  Ref<Object> ratePopUi;
  Ref<cf::ShopManager> shopManager;
  std::array<Ref<ScrollView>, 2> myScrollRect;
  int tempBallIndex = 0;
  int tempDominoIndex = 0;
  float height = 0;
  bool rateOff = false;
  bool isAppTrackingChkComplete = false;
  Ref<Object> contextScreen;
  bool isAppTrackingPopUse = false;

  bool AppTrackingChkComplete() const { return isAppTrackingChkComplete; }
  void SetAppTrackingChkComplete(bool value) { isAppTrackingChkComplete = value; }
  bool AppTrackingPopUse() const { return isAppTrackingPopUse; }

  // Called by the game flow.
  void LobbyOpen();
  void GameOpen();
  void GameComplete();
  void GameOver();

  // Bound to buttons and toggles.
  void BallShopOpen();
  void CommonBallShopOpen();
  void UniqueBallShopOpen();
  void DominoShopOpen();
  void ShopClose();
  void SettingsUiOpen();
  void SettingsUiClose();
  void MusicSettingTemp();
  void SoundSettingTemp();
  void VibrateSettingTemp();
  void RateUrlOpen();
  void RatePopLater();
  void RatePopClose();
  void OnSupportButtonPressed();
  bool CanCallTrackingPop();
  void CallContextScreen();
  void CallEditor();
  void LevelTestPopupOff();
};

}  // namespace cf
