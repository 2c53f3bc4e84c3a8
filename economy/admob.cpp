#include "economy/admob.h"

namespace cf {

Admob* Admob::Instance() {
  return nullptr;
}
Routine Admob::ShowScreenAd(int /*type*/) {
  co_return;
}
void Admob::CallVideoRewardAd(const std::string& /*type*/) {}

}  // namespace cf
