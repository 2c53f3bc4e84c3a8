#pragma once
// What the game tells about every level it builds (the --trace stream and the tests listen).
#include <functional>
#include <string>

namespace cf {

class Engine;

struct LevelBuilt {
  int level = 0;
  std::string file;  // the level file used ("Level_4"); empty when there was none
  int dominos = 0, obstacles = 0, dia = 0, tickets = 0;
};

using LevelListener = std::function<void(const LevelBuilt&)>;

// Listeners belong to one engine; they are dropped with RemoveLevelListeners (or when the engine
// that owns them is gone and a new one happens to reuse its address: remove them before that).
void AddLevelListener(const Engine& engine, LevelListener listener);
void RemoveLevelListeners(const Engine& engine);
void NotifyLevelBuilt(const Engine& engine, const LevelBuilt& level);

}  // namespace cf
