// The level flow of the game controller: winning a play, paying a level, moving on to the next
// level or replaying, the full-screen ad pacing, the rate prompt, the ticket icons and the level
// test controls.
#include "game/game_manager.h"

namespace cf {

void GameManager::GameCompleteCount() {}
void GameManager::GameComplete() {}
void GameManager::Complete() {}
void GameManager::GoNextLevel() {}
void GameManager::NextLevel() {}
void GameManager::GoRePlay(int /*type*/) {}
void GameManager::RePlay() {}
void GameManager::RatePop() {}
void GameManager::TicketEventOn() {}
void GameManager::TicketClaimEffect() {}
void GameManager::LobbyTicketRollBack() {}
void GameManager::LevelTestNextLevel() {}
void GameManager::LevelTestPreLevel() {}
void GameManager::LevelTestInput() {}

}  // namespace cf
