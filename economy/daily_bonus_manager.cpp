#include "economy/daily_bonus_manager.h"

namespace cf {

DateTime DailyBonusManager::GetNtpTime() {
  return {};
}
void DailyBonusManager::DailyBonusSetting() {}
void DailyBonusManager::Claim() {}
void DailyBonusManager::DailyBonusClose() {}
void DailyBonusManager::DailyBonusAdvertising() {}

}  // namespace cf
