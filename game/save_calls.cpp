/*
 * Connects the game controller to SaveDataController. BindGameState hands over the save rules and
 * three callbacks: gather copies game state into a SaveData, apply copies a record back, and
 * storedDia reads the balance in its stored form. The remaining functions forward to the save
 * controller. A field added to one copy list needs its counterpart in the other, or it is lost
 * between saving and loading.
 */
#include "game/save_calls.h"

#include "game/game_manager.h"
#include "game/level_file.h"
#include "persistence/save_data_controller.h"

namespace cf::save {

void BindGameState(GameManager& game) {
  // The callbacks outlive this call, so they look the controller up through a Ref on each run.
  // Once it is gone, gather returns a default record, apply does nothing and storedDia gives 0.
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
    d.ticketEventCounter = g->ticketEventCount;
    d.currentBallIndex = g->ballIndex;
    d.currentDominoIndex = g->dominoIndex;
    // The reward counter, the sound and music settings and the vibration setting.
    for (const GameLinks::SavedPart& part : g->links.savedParts)
      if (part.gather) part.gather(d);
    return d;
  };
  binding.apply = [bound](const SaveData& d) {
    GameManager* g = bound.Get();
    if (!g) return;
    g->saveDate = d.saveDate;
    g->saveLevel = d.level;
    // The record holds the balance minus changeNum, so it goes through the property: with
    // changeNum 100, a stored 50 means a balance of 150.
    g->SetUserDia(d.dia);
    g->userTicket = d.ticket;
    g->dominoPurchaseItem = d.domino;
    g->ballPurchaseItem = d.commonBall;
    g->uniqueBallPurchaseItem = d.uniqueBall;
    g->notHaveCommonBall = d.notHaveCommonBall;
    g->claimCount = d.dailyBonusCounter;
    g->claimDate = d.gainDates;
    g->ticketEventCount = d.ticketEventCounter;
    g->ballIndex = d.currentBallIndex;
    g->dominoIndex = d.currentDominoIndex;
    for (const GameLinks::SavedPart& part : g->links.savedParts)
      if (part.apply) part.apply(d);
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

}  // namespace cf::save
