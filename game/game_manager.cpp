#include "game/game_manager.h"

#include "engine/core/engine.h"

namespace cf {

Ref<GameManager> GameManager::_instance;

GameManager::GameManager() {
  // The operations the level flow calls by name with a delay.
  RegisterAction("GameComplete", [this] { GameComplete(); });
  RegisterAction("Complete", [this] { Complete(); });
  RegisterAction("TicketEventOn", [this] { TicketEventOn(); });
}

GameManager& GameManager::Instance() {
  return FindOrCreate(_instance, "GameManager");
}

// ---- The dia balance -----------------------------------------------------------------------------

int GameManager::userDia() {
  return UnShuffle(_userDia);
}

void GameManager::SetUserDia(int value) {
  _userDia = Shuffle(value);
  tempUserDia = _userDia;
}

int GameManager::UnShuffle(int x) {
  tempUserDia = _userDia;
  return x - changeNum;
}

}  // namespace cf
