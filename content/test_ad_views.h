#pragma once
// What the simulated ad network shows in its test mode, as a phone's ad SDK does: a labelled test
// banner at the bottom of the safe area while the banner is up, and a full-screen test ad page
// (which kind, how long it has left, a close button) while an interstitial or a rewarded ad plays.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace cf {
class Engine;
class Object;
class Text;
}  // namespace cf

namespace cf::content {

// Shows its banner object while the ad network's banner is up.
class TestAdBanner : public Component {
 public:
  Ref<Object> banner;
  void Update() override;
};

// Fills the test ad page with what is showing.
class TestAdPage : public Component {
 public:
  Ref<Text> kind;
  Ref<Text> countdown;
  Ref<Object> closeButton;
  void OnEnable() override { shownFor_ = 0; }
  void Update() override;

 private:
  double shownFor_ = 0;
};

// The full-screen page (hidden; the ad screen shows it while an ad plays) and the banner, under
// `layer`.
Object& BuildTestAdPage(Engine& e, Object& layer);
Object& BuildTestAdBanner(Engine& e, Object& layer);

}  // namespace cf::content
