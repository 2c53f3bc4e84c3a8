#include "game/save_calls.h"

#include "economy/admob.h"
#include "game/game_manager.h"
#include "game/level_file.h"
#include "shell/sound_manager.h"
#include "shell/vibration.h"

// The build defines CHAINFALL_WITH_PERSISTENCE once the save controller's library is in the tree;
// without it these calls save nothing.
#ifdef CHAINFALL_WITH_PERSISTENCE
#include "persistence/save_data_controller.h"
#endif

namespace cf::save {

#ifdef CHAINFALL_WITH_PERSISTENCE

void BindGameState(GameManager& game) {
  Ref<GameManager> bound(&game);
  SaveDataController::StateBinding binding;
  binding.rules = SaveRules{GameManager::commonBallCount, GameManager::changeNum, kHighestLevel};
  binding.gather = [bound]() {
    SaveData d;
    GameManager* g = bound.Get();
    if (!g) return d;
    d.saveDate = g->saveDate;
    d.level = g->saveLevel;
    d.dia = g->userDia();
    d.ticket = g->userTicket;
    d.domino = g->dominoPurchaseItem;
    d.commonBall = g->ballPurchaseItem;
    d.uniqueBall = g->uniqueBallPurchaseItem;
    d.notHaveCommonBall = g->notHaveCommonBall;
    d.dailyBonusCounter = g->claimCount;
    d.gainDates = g->claimDate;
    if (Admob* ads = Admob::Instance()) d.rewardCounter = ads->rewardCount;
    d.ticketEventCounter = g->ticketEventCount;
    if (SoundManager* s = SoundManager::Instance.Get()) {
      d.music = s->musicEnable;
      d.sound = s->soundEnable;
    }
    d.haptic = Vibration::vibrateEnable;
    d.currentBallIndex = g->ballIndex;
    d.currentDominoIndex = g->dominoIndex;
    return d;
  };
  binding.apply = [bound](const SaveData& d) {
    GameManager* g = bound.Get();
    if (!g) return;
    g->saveDate = d.saveDate;
    g->saveLevel = d.level;
    g->SetUserDia(d.dia);
    g->userTicket = d.ticket;
    g->dominoPurchaseItem = d.domino;
    g->ballPurchaseItem = d.commonBall;
    g->uniqueBallPurchaseItem = d.uniqueBall;
    g->notHaveCommonBall = d.notHaveCommonBall;
    g->claimCount = d.dailyBonusCounter;
    g->claimDate = d.gainDates;
    if (Admob* ads = Admob::Instance()) ads->rewardCount = d.rewardCounter;
    g->ticketEventCount = d.ticketEventCounter;
    if (SoundManager* s = SoundManager::Instance.Get()) {
      s->soundEnable = d.sound;
      s->musicEnable = d.music;
    }
    Vibration::vibrateEnable = d.haptic;
    g->ballIndex = d.currentBallIndex;
    g->dominoIndex = d.currentDominoIndex;
  };
  binding.storedDia = [bound]() { return bound ? bound->userDia() : 0; };
  SaveDataController::instance().BindState(std::move(binding));
}

void LoadUserData() {
  SaveDataController::instance().LoadUserData();
}
bool SaveUserData() {
  return SaveDataController::instance().SaveUserData();
}
bool SaveUserLog(const std::string& type, int index, int amount, const std::string& path, int dia) {
  return SaveDataController::instance().SaveUserLog(type, index, amount, path, dia);
}

#else

void BindGameState(GameManager&) {}
void LoadUserData() {}
bool SaveUserData() {
  return true;
}
bool SaveUserLog(const std::string&, int, int, const std::string&, int) {
  return true;
}

#endif

}  // namespace cf::save
