/*
 * Keeps the level listeners in one map keyed by the engine's address, so a level built by one
 * engine reaches just the listeners added for it.
 */
#include "game/level_events.h"

#include <map>
#include <vector>

namespace cf {

namespace {
// Built on first use, so adding a listener does not depend on static initialisation order.
std::map<const Engine*, std::vector<LevelListener>>& Listeners() {
  static std::map<const Engine*, std::vector<LevelListener>> listeners;
  return listeners;
}
}  // namespace

void AddLevelListener(const Engine& engine, LevelListener listener) {
  Listeners()[&engine].push_back(std::move(listener));
}

void RemoveLevelListeners(const Engine& engine) {
  Listeners().erase(&engine);
}

void NotifyLevelBuilt(const Engine& engine, const LevelBuilt& level) {
  auto it = Listeners().find(&engine);
  if (it == Listeners().end()) return;
  auto copy = it->second;  // a listener may add or remove listeners
  for (auto& l : copy) l(level);
}

}  // namespace cf
