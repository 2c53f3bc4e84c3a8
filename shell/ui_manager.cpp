#include "shell/ui_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/browser.h"
#include "engine/platform/build_settings.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/save_calls.h"
#include "shell/shop_screens.h"
#include "shell/sound_manager.h"
#include "shell/vibration.h"

namespace cf {

namespace {

constexpr int kLevelPay = 20;  // shown on the completion screen with the dia of the play
constexpr float kCornerX = -430;
constexpr float kCornerY = 850;

Object* Child(Object* parent, size_t index) {
  return parent ? parent->GetChild(index) : nullptr;
}

template <class T>
T* ComponentOf(Object* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

void Show(Object* screen, bool shown) {
  if (screen) screen->SetActive(shown);
}

void Show(const Ref<Object>& screen, bool shown) {
  Show(screen.Get(), shown);
}

void SetClickable(Object* buttonObject, bool clickable) {
  if (auto* button = ComponentOf<Button>(buttonObject)) button->interactable = clickable;
}

void PlaceAt(Object* element, Vec2 position) {
  if (auto* rect = ComponentOf<RectTransform>(element)) rect->anchoredPosition = position;
}

bool ToggleOn(Object* toggleObject) {
  auto* toggle = ComponentOf<Toggle>(toggleObject);
  return toggle && toggle->isOn();
}

void ShowList(const Ref<ScrollView>& list, bool shown) {
  if (list) list->object().SetActive(shown);
}

void ListToStart(const Ref<ScrollView>& list) {
  if (list && list->content) list->content->anchoredPosition = Vec2(0, 0);
}

}  // namespace

// ---- Effects -------------------------------------------------------------------------------------

void UiManager::PlayEffect(int type) {
  SoundManager::PlayEffectIfSoundOn(type);
}

void UiManager::PlayButtonSound() {
  PlayEffect(3);
}

// ---- The safe-area fit ---------------------------------------------------------------------------

float UiManager::SafeAreaMargin(float safeWidth, float safeHeight) {
  return (safeHeight + (safeWidth / -1080.0f) * 1920.0f) * 0.5f;
}

void UiManager::Start() {
  FitToSafeArea();
}

void UiManager::FitToSafeArea() {
  const Rect safe = Screen::safeArea();
  // The margin is measured in the canvas's units, which the positions below are in: on a screen
  // 1080 pixels wide they are pixels; on a narrower or wider one the safe area is scaled first, so
  // that the screens still meet the top of the safe area.
  float scale = 1;
  if (auto* rect = ComponentOf<RectTransform>(lobbyUi.Get()))
    if (Canvas* canvas = rect->canvas(); canvas && canvas->scaleFactor() > 0) scale = canvas->scaleFactor();
  // A canvas that keeps the whole frame in view on a screen wider than 9:16 is wider than the frame:
  // the frame stays 1080 units wide there, so the margin is measured for that width.
  height = SafeAreaMargin(std::min(safe.width / scale, 1080.0f), safe.height / scale);
  const Vec2 corner(kCornerX, height + kCornerY);
  PlaceAt(Child(lobbyUi.Get(), 1), corner);
  PlaceAt(Child(Child(lobbyUi.Get(), 2), 1), corner);
  PlaceAt(gameUi.Get(), Vec2(0, height));
  PlaceAt(publicUi.Get(), Vec2(0, height));
  PlaceAt(gameCompleteUi.Get(), Vec2(0, height));
  PlaceAt(gameOverUi.Get(), Vec2(0, height));
  PlaceAt(Child(settingsUi.Get(), 5), corner);
}

// ---- The screens of a play -----------------------------------------------------------------------

void UiManager::LobbyOpen() {
  Show(lobbyUi, true);
  Show(remainderUi, true);
  Show(gameUi, false);
  Show(gameCompleteUi, false);
  Show(gameOverUi, false);
}

void UiManager::GameOpen() {
  SetClickable(Child(gameUi.Get(), 0), true);
  Show(gameUi, true);
  Show(remainderUi, false);
  Show(gameCompleteUi, false);
  Show(gameOverUi, false);
  Show(lobbyUi, false);
}

void UiManager::GameComplete() {
  Show(gameUi, false);
  Show(remainderUi, false);
  const GameManager& g = GameManager::Instance();
  if (auto* won = ComponentOf<Text>(Child(gameCompleteUi.Get(), 3)))
    won->text = std::to_string(g.gameDiaCount + kLevelPay);
  // The level just cleared (the level number moves on after this screen is up) and what the play
  // picked up.
  if (auto* level = ComponentOf<Text>(Child(gameCompleteUi.Get(), 5)))
    level->text = "LEVEL " + std::to_string(g.saveLevel);
  if (auto* collected = ComponentOf<Text>(Child(gameCompleteUi.Get(), 6)))
    collected->text = std::to_string(kLevelPay) + " FOR THE LEVEL + " + std::to_string(g.gameDiaCount) +
                      (g.gameDiaCount == 1 ? " DIA" : " DIA") + " PICKED UP" +
                      (g.tempClaimTicket > 0 ? " + " + std::to_string(g.tempClaimTicket) +
                                                   (g.tempClaimTicket == 1 ? " TICKET" : " TICKETS")
                                             : "");
  Show(gameCompleteUi, true);
  PlayEffect(4);
  Show(gameOverUi, false);
  Show(lobbyUi, false);
}

void UiManager::PlayCompleting() {
  if (auto* button = ComponentOf<Button>(Child(gameUi.Get(), 0))) button->interactable = false;
}

void UiManager::ShowSettings() {
  const SoundManager* sound = SoundManager::Instance.Get();
  if (auto* t = ComponentOf<Toggle>(Child(settingsUi.Get(), 2)); t && sound)
    t->SetIsOnWithoutNotify(sound->musicEnable);
  if (auto* t = ComponentOf<Toggle>(Child(settingsUi.Get(), 3)); t && sound)
    t->SetIsOnWithoutNotify(sound->soundEnable);
  if (auto* t = ComponentOf<Toggle>(Child(settingsUi.Get(), 4)))
    t->SetIsOnWithoutNotify(Vibration::vibrateEnable);
}

void UiManager::GameOver() {
  Show(gameUi, false);
  Show(remainderUi, false);
  Show(gameCompleteUi, false);
  // How close the play came: the dominos that fell of all the level's dominos.
  const GameManager& g = GameManager::Instance();
  if (auto* fallen = ComponentOf<Text>(Child(gameOverUi.Get(), 3)))
    fallen->text = std::to_string(g.playCompleteCount) + " / " + std::to_string(g.dominoObject.size());
  Show(gameOverUi, true);
  PlayEffect(5);
  Show(lobbyUi, false);
}

// ---- The shops -----------------------------------------------------------------------------------

void UiManager::BallShopOpen() {
  PlayButtonSound();
  ShowList(myScrollRect[0], true);
  ShowList(myScrollRect[1], false);
  tempBallIndex = GameManager::Instance().ballIndex;
  SetClickable(Child(ballShop.Get(), 3), false);
  SetClickable(Child(ballShop.Get(), 4), true);
  if (shopManager) shopManager->BallPurchaseConfirmation();
  ListToStart(myScrollRect[0]);
  Show(Child(publicUi.Get(), 0), false);
  Show(Child(publicUi.Get(), 9), false);
  Show(remainderUi, false);
  Show(ballShop, true);
}

void UiManager::CommonBallShopOpen() {
  PlayButtonSound();
  ShowList(myScrollRect[1], false);
  ShowList(myScrollRect[0], true);
  SetClickable(Child(ballShop.Get(), 3), false);
  SetClickable(Child(ballShop.Get(), 4), true);
  tempBallIndex = GameManager::Instance().ballIndex;
  if (shopManager) shopManager->BallPurchaseConfirmation();
  ListToStart(myScrollRect[0]);
}

void UiManager::UniqueBallShopOpen() {
  PlayButtonSound();
  ShowList(myScrollRect[0], false);
  ShowList(myScrollRect[1], true);
  SetClickable(Child(ballShop.Get(), 3), true);
  SetClickable(Child(ballShop.Get(), 4), false);
  tempBallIndex = GameManager::Instance().ballIndex;
  if (shopManager) shopManager->UniqueBallPurchaseConfirmation();
  ListToStart(myScrollRect[1]);
}

void UiManager::DominoShopOpen() {
  PlayButtonSound();
  tempDominoIndex = GameManager::Instance().dominoIndex;
  if (shopManager) shopManager->DominoPurchaseConfirmation();
  ListToStart(myScrollRect[1]);
  Show(Child(publicUi.Get(), 0), false);
  Show(Child(publicUi.Get(), 9), false);
  Show(remainderUi, false);
  Show(dominoShop, true);
}

void UiManager::ShopClose() {
  PlayButtonSound();
  GameManager& game = GameManager::Instance();
  // The last picked slots get their plain frames back (a unique ball counts from commonBallCount).
  if (shopManager) shopManager->ClearPickedFrames();
  if (tempBallIndex == game.ballIndex) {
    // The same ball: a new domino design rebuilds the level's objects.
    if (tempDominoIndex != game.dominoIndex) {
      tempDominoIndex = game.dominoIndex;
      game.ReSetting(2);
    }
  } else {
    // Another ball: the ball is made again in its new design (the old one goes with it); a domino
    // change waits until the level is built next.
    tempBallIndex = game.ballIndex;
    game.ReSetting(1);
  }
  Show(Child(publicUi.Get(), 0), true);
  Show(Child(publicUi.Get(), 9), true);
  Show(remainderUi, true);
  Show(ballShop, false);
  Show(dominoShop, false);
}

// ---- Settings ------------------------------------------------------------------------------------

void UiManager::SettingsUiOpen() {
  PlayButtonSound();
  Show(publicUi, false);
  Show(remainderUi, false);
  Show(lobbyUi, false);
  Show(settingsUi, true);
}

void UiManager::SettingsUiClose() {
  PlayButtonSound();
  Show(publicUi, true);
  Show(remainderUi, true);
  Show(lobbyUi, true);
  Show(settingsUi, false);
  // The settings reach the save file here, with the whole record.
  save::SaveUserData();
}

void UiManager::MusicSettingTemp() {
  const bool shown = settingsUi && settingsUi->activeInHierarchy();
  if (shown) PlayButtonSound();
  if (SoundManager* sound = SoundManager::Instance.Get()) {
    sound->musicEnable = ToggleOn(Child(settingsUi.Get(), 2));
    sound->MusicEnable();
  }
}

void UiManager::SoundSettingTemp() {
  SoundManager* sound = SoundManager::Instance.Get();
  if (!sound) return;
  // The click is heard when sound is being switched on, not when it is being switched off.
  if (settingsUi && settingsUi->activeInHierarchy() && !sound->soundEnable) sound->PlayDominoEffectSound(3);
  sound->soundEnable = ToggleOn(Child(settingsUi.Get(), 3));
  sound->SoundEnable();
}

void UiManager::VibrateSettingTemp() {
  if (settingsUi && settingsUi->activeInHierarchy()) PlayButtonSound();
  Vibration::vibrateEnable = ToggleOn(Child(settingsUi.Get(), 4));
}

// ---- The rate pop-up and the links ---------------------------------------------------------------

void UiManager::OpenLink(const std::string& link, const char* what) {
  if (link.empty()) {
    engine().log().Warning(std::string("UiManager: the build settings give no ") + what + "; nothing opened");
    return;
  }
  BrowserModule::Of(engine()).OpenURL(link);
}

void UiManager::RateUrlOpen() {
  PlayButtonSound();
  const BuildSettings* settings = BuildSettingsModule::Of(engine());
  OpenLink(settings ? settings->storePage : std::string(), "store page");
  Show(ratePopUi, false);
  rateOff = true;
}

void UiManager::RatePopLater() {
  PlayButtonSound();
  Show(ratePopUi, false);
}

void UiManager::RatePopClose() {
  PlayButtonSound();
  rateOff = true;
  Show(ratePopUi, false);
}

void UiManager::OnSupportButtonPressed() {
  const BuildSettings* settings = BuildSettingsModule::Of(engine());
  OpenLink(settings ? settings->supportPage : std::string(), "support page");
}

// ---- App tracking --------------------------------------------------------------------------------

bool UiManager::CanCallTrackingPop() {
  engine().log().Info(std::string("TrackingChk = ") + (isAppTrackingChkComplete ? "True" : "False"));
  return isAppTrackingPopUse && !isAppTrackingChkComplete;
}

void UiManager::CallContextScreen() {
  // Only iOS asks for tracking consent; elsewhere the consent package shows nothing.
  engine().log().Info("App tracking: the tracking status is not checked because the platform is not iOS");
}

// ---- The keyboard --------------------------------------------------------------------------------

namespace {

// A button the player could press now: on a shown screen, itself shown and clickable.
bool Pressable(const Ref<Button>& button) {
  return button && button->object().activeInHierarchy() && button->interactable;
}

bool PressFirst(const std::vector<Ref<Button>>& buttons) {
  for (const Ref<Button>& button : buttons)
    if (Pressable(button)) {
      button->Click();
      return true;
    }
  return false;
}

}  // namespace

UiManager::BackResult UiManager::GoBack() {
  if (quitPopUi && quitPopUi->activeInHierarchy()) {
    QuitGame();
    return BackResult::Quitting;
  }
  for (const BackStep& step : backSteps) {
    if (!step.screen || !step.screen->activeInHierarchy()) continue;
    if (!Pressable(step.back)) return BackResult::Nothing;
    step.back->Click();
    return BackResult::Closed;
  }
  if (lobbyUi && lobbyUi->activeInHierarchy()) {
    QuitPopOpen();
    return BackResult::AskedToQuit;
  }
  return BackResult::Nothing;
}

bool UiManager::Retry() {
  return PressFirst(retryButtons);
}

bool UiManager::Next() {
  return PressFirst(nextButtons);
}

void UiManager::MuteToggle() {
  SoundManager* sound = SoundManager::Instance.Get();
  if (!sound) return;
  const bool on = !sound->musicEnable && !sound->soundEnable;
  // Through the toggles, so that they show it and their handlers apply it as a click would.
  Toggle* music = ComponentOf<Toggle>(Child(settingsUi.Get(), 2));
  Toggle* effects = ComponentOf<Toggle>(Child(settingsUi.Get(), 3));
  if (music && effects) {
    music->SetIsOn(on);
    effects->SetIsOn(on);
  }
  if (sound->musicEnable != on) {
    sound->musicEnable = on;
    sound->MusicEnable();
  }
  if (sound->soundEnable != on) {
    sound->soundEnable = on;
    sound->SoundEnable();
  }
  save::SaveUserData();
}

void UiManager::QuitPopOpen() {
  PlayButtonSound();
  Show(quitPopUi, true);
}

void UiManager::QuitPopClose() {
  PlayButtonSound();
  Show(quitPopUi, false);
}

void UiManager::QuitGame() {
  PlayButtonSound();
  engine().RequestQuit();
}

// ---- The level-test tools ------------------------------------------------------------------------

void UiManager::CallEditor() {
  const bool hideTools = ToggleOn(Child(publicUi.Get(), 10));
  for (size_t k = 4; k <= 8; ++k) Show(Child(publicUi.Get(), k), !hideTools);
}

void UiManager::LevelTestPopupOff() {
  if (ToggleOn(Child(publicUi.Get(), 6))) {
    Show(gameOverUi, true);
  } else {
    Show(gameCompleteUi, false);
    Show(gameOverUi, false);
  }
}

}  // namespace cf
