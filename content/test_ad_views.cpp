/*
 * Draws the test banner and the full-screen test ad page of the simulated ad SDK. The two Build
 * functions make the objects hidden and connect them to small components, which poll the SDK in
 * Update and copy its state to the screen. No state is pushed from the SDK, and the close button
 * is the one place that calls back into it. With another SDK, or none, the components find nothing
 * to show.
 */
#include "content/test_ad_views.h"

#include <cmath>
#include <string>

#include "content/kit.h"
#include "engine/core/engine.h"
#include "engine/platform/ads.h"
#include "engine/ui/ui.h"

namespace cf::content {

namespace {
// Gives null when no SDK is installed or when the installed one isn't the simulated one, so
// callers test the result before use.
ads::SimulatedAdSdk* Simulated(Engine& e) {
  return dynamic_cast<ads::SimulatedAdSdk*>(ads::AdSdk::Installed(e));
}
const Color kAdInk{0.16f, 0.17f, 0.22f, 1};
}  // namespace

void TestAdBanner::Update() {
  ads::SimulatedAdSdk* sdk = Simulated(engine());
  // A full-screen ad covers the banner too.
  const bool up = sdk && sdk->bannerUp() && !sdk->FullScreenAdShowing();
  // SetActive is called just when the state changes, not in each frame.
  if (banner && banner->activeSelf() != up) banner->SetActive(up);
}

void TestAdPage::Update() {
  shownFor_ += engine().time().deltaTime;
  ads::SimulatedAdSdk* sdk = Simulated(engine());
  if (!sdk) return;
  const bool rewarded = sdk->showing() == ads::SimulatedAdSdk::Showing::Rewarded;
  if (kind) kind->text = rewarded ? "Rewarded video test ad" : "Interstitial test ad";
  // Rounded up, so the count reaches 0 at the end and not a second early: with 5 s to show and 1.2
  // s gone, 3.8 is shown as 4. The lower limit keeps a page that stays longer at 0.
  const int left = static_cast<int>(std::ceil(std::max(0.0, sdk->settings.showSeconds - shownFor_)));
  if (countdown)
    countdown->text =
        rewarded ? "Reward in " + std::to_string(left) + " s" : "Closes in " + std::to_string(left) + " s";
  // A rewarded ad can be closed only at its end (closing early earns nothing); an interstitial at once.
  if (closeButton) closeButton->SetActive(!rewarded);
}

Object& BuildTestAdPage(Engine& e, Object& layer) {
  Object& page = e.CreateObject("TestAd", &layer);
  page.layer = layer.layer;
  page.AddComponent<RectTransform>().Stretch();
  page.AddComponent<Image>().color = Color{0.95f, 0.95f, 0.97f, 1};
  page.SetActive(false);
  Object& safe = e.CreateObject("Safe", &page);
  safe.layer = page.layer;
  safe.AddComponent<RectTransform>();
  safe.AddComponent<SafeAreaPanel>();
  // This sits on the page itself, and its OnEnable sets the shown time back to 0, so each time the
  // page is enabled the countdown starts afresh.
  auto& page_ = page.AddComponent<TestAdPage>();
  // The test-mode badge real SDKs print on their test ads.
  auto& badge = kit::Node(e, "Badge", &safe, {0, 1}, {150, -70}, {220, 76}).AddComponent<Image>();
  badge.color = Color{0.98f, 0.75f, 0.1f, 1};
  badge.cornerRadius = 12;
  auto& badgeText = kit::Title(e, "Label", &badge.object(), {0.5f, 0.5f}, {0, 0}, {200, 60}, "Test Ad", 38);
  badgeText.color = kAdInk;
  auto& title = kit::Title(e, "Title", &safe, {0.5f, 0.5f}, {0, 140}, {900, 120}, "Test ad", 96);
  title.color = kAdInk;
  auto& kind = kit::Label(e, "Kind", &safe, {0.5f, 0.5f}, {0, 20}, {900, 70}, "", 46);
  kind.color = kAdInk;
  auto& countdown = kit::Label(e, "Countdown", &safe, {0.5f, 0.5f}, {0, -80}, {900, 60}, "", 40);
  countdown.color = Color{0.4f, 0.42f, 0.5f, 1};
  Object& close = kit::Node(e, "Close", &safe, {1, 1}, {-80, -70}, {100, 100});
  auto& closeFace = close.AddComponent<Image>();
  closeFace.color = Color{0.2f, 0.2f, 0.25f, 0.85f};
  closeFace.cornerRadius = 50;
  // The SDK is looked up at the press instead of being kept from the build, so the listener holds
  // no pointer to it. The engine is captured by reference and must outlive the button.
  close.AddComponent<Button>().AddListener([&e] {
    if (ads::SimulatedAdSdk* sdk = Simulated(e)) sdk->CloseShownAd();
  });
  kit::Icon(e, "Icon", &close, {0.5f, 0.5f}, {0, 0}, {56, 56}, "Icons/Close");
  page_.kind = &kind;
  page_.countdown = &countdown;
  page_.closeButton = &close;
  return page;
}

Object& BuildTestAdBanner(Engine& e, Object& layer) {
  Object& safe = e.CreateObject("BannerArea", &layer);
  safe.layer = layer.layer;
  safe.AddComponent<RectTransform>();
  safe.AddComponent<SafeAreaPanel>();
  Object& banner = kit::Node(e, "TestBanner", &safe, {0.5f, 0}, {0, kit::kBannerHeight * 0.5f},
                             {1080, kit::kBannerHeight});
  // Anchoring to both bottom corners stretches the banner over the safe area's width and replaces
  // the 1080 given above.
  banner.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
  // With stretched anchors the x value is added to the anchored width, so 0 means exactly that
  // width; y remains the plain height.
  banner.GetComponent<RectTransform>()->sizeDelta = Vec2(0, kit::kBannerHeight);
  // A phone's banner is a view of the ad SDK beside the game's own: a drag that began on the field
  // goes on over it, so it is no part of the game's pointer test.
  auto& face = banner.AddComponent<Image>();
  face.color = Color{0.96f, 0.96f, 0.98f, 1};
  face.raycastTarget = false;
  auto& badge = kit::Node(e, "Badge", &banner, {0, 0.5f}, {110, 0}, {180, 64}).AddComponent<Image>();
  badge.color = Color{0.98f, 0.75f, 0.1f, 1};
  badge.cornerRadius = 10;
  kit::Title(e, "Label", &badge.object(), {0.5f, 0.5f}, {0, 0}, {170, 54}, "Test Ad", 34).color = kAdInk;
  kit::Label(e, "Text", &banner, {0.5f, 0.5f}, {100, 0}, {760, 70}, "This is a 320 x 50 test banner.", 38)
      .color = kAdInk;
  banner.SetActive(false);
  // The component goes on the layer, not on the banner it switches, so hiding the banner doesn't
  // switch off the component that must show it again.
  layer.AddComponent<TestAdBanner>().banner = &banner;
  return banner;
}

}  // namespace cf::content
