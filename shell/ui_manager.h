#pragma once
// UiManager: the screen manager. It shows and hides the game's screens (lobby, game, game complete,
// game over, the shops, settings, the rate pop-up), fits them to the safe area and carries the
// settings toggles, opens the store and support pages, and holds the switches of the app-tracking
// pop-up and the level-test tools.
//
// The screens are laid out by the scene; the manager reaches their parts by child index:
//   publicUi        0 and 9 hidden while a shop is open, 4-8 the level-test tools (6 the toggle that
//                   shows the game-over screen), 10 the toggle that hides the tools
//   gameUi          0 the in-play button
//   gameCompleteUi  3 the label of the dia won, 5 the level cleared, 6 what the play picked up
//   gameOverUi      3 the dominos that fell ("14 / 16")
//   ballShop        3 the common tab, 4 the unique tab
//   settingsUi      2 music, 3 sound, 4 vibration toggles; 5 moved by the safe-area fit
//   lobbyUi         1, and child 1 of 2, moved by the safe-area fit
// Every button operation plays effect 3 first while sound is on. The screen state is only which
// screens are shown; the manager keeps no screen variable of its own.
#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/game_screens.h"

namespace cf {

class ShopScreens;
class ScrollView;
class Button;

// The screens the game controller also reaches (lobbyUi, publicUi, remainderUi, gameUi,
// gameCompleteUi, gameOverUi, settingsUi, ratePopUi, rateOff) are those of GameScreens.
class UiManager : public GameScreens {
 public:
  Ref<Object> dominoShop;
  Ref<Object> ballShop;
  Ref<ShopScreens> shopManager;
  std::array<Ref<ScrollView>, 2> myScrollRect;
  int tempBallIndex = 0;
  int tempDominoIndex = 0;
  float height = 0;
  bool isAppTrackingChkComplete = false;
  Ref<Object> contextScreen;
  bool isAppTrackingPopUse = false;

  bool AppTrackingChkComplete() const { return isAppTrackingChkComplete; }
  void SetAppTrackingChkComplete(bool value) { isAppTrackingChkComplete = value; }
  bool AppTrackingPopUse() const { return isAppTrackingPopUse; }

  // Called by the game flow.
  void LobbyOpen() override;
  void GameOpen() override;
  void GameComplete() override;
  void GameOver() override;
  void PlayCompleting() override;
  void ShowSettings() override;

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

  // ---- The keyboard -----------------------------------------------------------------------------
  // Escape goes back: it presses the back button of the topmost screen shown (backSteps, topmost
  // first). A screen shown without a usable back button (an ad playing, a prize board still drawing)
  // keeps Escape from the screens under it. In the lobby Escape asks before quitting (quitPopUi);
  // Escape again, or the pop-up's quit button, quits.
  struct BackStep {
    Ref<Object> screen;
    Ref<Button> back;  // empty: Escape does nothing while the screen is shown
  };
  std::vector<BackStep> backSteps;
  Ref<Object> quitPopUi;
  // What R and N press when it is on screen: the retry and replay buttons, the next-level button.
  std::vector<Ref<Button>> retryButtons;
  std::vector<Ref<Button>> nextButtons;

  enum class BackResult { Closed, AskedToQuit, Quitting, Nothing };
  BackResult GoBack();
  // Press the first of their buttons that is shown and clickable; false when none is.
  bool Retry();
  bool Next();
  // Music and sound off together, or both on again when both are off. The settings toggles show it,
  // and the save keeps it as it keeps the toggles.
  void MuteToggle();
  void QuitPopOpen();
  void QuitPopClose();
  // Saying yes to quitting: the app ends after this frame (its quit handler saves).
  void QuitGame();

  // The safe-area fit: height is half of what the safe area is taller than a 1080 x 1920 frame of
  // its width (negative when it is wider), in canvas units; the result screens move up by it and the
  // corner buttons sit at (-430, height + 850).
  static float SafeAreaMargin(float safeWidth, float safeHeight);
  void FitToSafeArea();

  void Start() override;  // the safe-area fit

 private:
  void PlayButtonSound();
  void PlayEffect(int type);
  void OpenLink(const std::string& link, const char* what);
};

}  // namespace cf
