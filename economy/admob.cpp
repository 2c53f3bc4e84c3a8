#include "economy/admob.h"

#include "engine/core/engine.h"

namespace cf {

Admob* Admob::Instance() {
  Engine* engine = Engine::Current();
  Admob* found = engine ? engine->FindObjectOfType<Admob>() : nullptr;
  if (!found && engine) engine->log().Error("There's no active Admob object");
  return found;
}
Routine Admob::ShowScreenAd(int /*type*/) {
  co_return;
}
void Admob::CallVideoRewardAd(const std::string& /*type*/) {}

}  // namespace cf
