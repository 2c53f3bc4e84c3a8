#pragma once
// The game controller's calls into the save file and the gain log (SaveDataController): loading the
// save record at start, saving it on pause and quit, and the "login" and "quit" gain-log entries.
#include <string>

namespace cf::save {

void LoadUserData();
void SaveUserData();
void SaveUserLog(const std::string& type, int index, int amount, const std::string& path, int dia);

}  // namespace cf::save
