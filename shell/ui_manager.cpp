#include "shell/ui_manager.h"

namespace cf {

void UiManager::LobbyOpen() {}
void UiManager::GameOpen() {}
void UiManager::GameComplete() {}
void UiManager::GameOver() {}
void UiManager::BallShopOpen() {}
void UiManager::CommonBallShopOpen() {}
void UiManager::UniqueBallShopOpen() {}
void UiManager::DominoShopOpen() {}
void UiManager::ShopClose() {}
void UiManager::SettingsUiOpen() {}
void UiManager::SettingsUiClose() {}
void UiManager::MusicSettingTemp() {}
void UiManager::SoundSettingTemp() {}
void UiManager::VibrateSettingTemp() {}
void UiManager::RateUrlOpen() {}
void UiManager::RatePopLater() {}
void UiManager::RatePopClose() {}
void UiManager::OnSupportButtonPressed() {}
bool UiManager::CanCallTrackingPop() {
  return false;
}
void UiManager::CallContextScreen() {}
void UiManager::CallEditor() {}
void UiManager::LevelTestPopupOff() {}

}  // namespace cf
