#pragma once
// The game controller's calls into the save file and the gain log (SaveDataController): binding
// the game state to the save record, loading it at start, saving it on pause and quit, and the
// "login" and "quit" gain-log entries.
#include <string>

namespace cf {
class GameManager;
}

namespace cf::save {

// Hands the save controller the way to read the game state into a save record and to write a
// loaded record back (the balance through the userDia property).
void BindGameState(GameManager& game);
void LoadUserData();
// Whether the write reached the disk (a failure is logged by the save controller).
bool SaveUserData();
bool SaveUserLog(const std::string& type, int index, int amount, const std::string& path, int dia);

}  // namespace cf::save
