#include "game/save_calls.h"

// The save controller is being built beside this code; until its header is in the tree these calls
// save nothing.
#if __has_include("persistence/save_data_controller.h")
#include "persistence/save_data_controller.h"
#define CHAINFALL_HAS_SAVE_DATA_CONTROLLER 1
#endif

namespace cf::save {

#ifdef CHAINFALL_HAS_SAVE_DATA_CONTROLLER
void LoadUserData() {
  SaveDataController::instance().LoadUserData();
}
void SaveUserData() {
  SaveDataController::instance().SaveUserData();
}
void SaveUserLog(const std::string& type, int index, int amount, const std::string& path, int dia) {
  SaveDataController::instance().SaveUserLog(type, index, amount, path, dia);
}
#else
void LoadUserData() {}
void SaveUserData() {}
void SaveUserLog(const std::string&, int, int, const std::string&, int) {}
#endif

}  // namespace cf::save
