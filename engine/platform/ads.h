#pragma once
// The phone's mobile ad SDK as the game calls it, and the stand-in a desktop build runs in its place.
//
// The SDK: initialisation with a report of its mediation adapters, a banner view, interstitials and
// one shared rewarded-video object. Ads are loaded with a request and an ad-unit identifier, tested
// with IsLoaded and shown with Show; the SDK answers with events (loaded, failed to load, opening,
// rewarded, closed). Events never arrive inside the game's callbacks: they are delivered between
// frames, at the start of the next frame, as a phone's SDK posts them to the game's thread.
//
// SimulatedAdSdk is what a test-ad build shows: every ad loads after a short delay, a shown
// interstitial or rewarded ad covers the screen for a few seconds (the game draws it as a plain
// panel saying "Test ad") and closes by itself, and a rewarded ad watched to the end reports its
// reward just before it closes. Tests install one with their own settings (loads that fail, ads that
// never load, rewarded ads closed early, repeated reward events) and may close the ad on screen.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/module.h"

namespace cf {

class Engine;

namespace ads {

// An ad request. The game sends empty ones: no keywords, no targeting.
struct AdRequest {};

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
  AdapterState InitializationState = AdapterState::NotReady;
  std::string Description;
};
// The initialisation report: mediation adapter name -> its state.
using InitializationStatus = std::map<std::string, AdapterStatus>;

// What a rewarded ad reports as earned.
struct Reward {
  std::string Type;
  double Amount = 0;
};

// An SDK event: handlers subscribe and unsubscribe by the id Subscribe gave. A handler may
// unsubscribe itself or others while the event is being raised; those taken off do not run.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  int Subscribe(Handler handler) {
    handlers_.push_back({++lastId_, std::make_shared<Handler>(std::move(handler))});
    return lastId_;
  }
  void Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void Raise(Args... args) {
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& e : snapshot)
      if (Subscribed(e.id)) (*e.handler)(args...);
  }
  bool Subscribed(int id) const {
    for (const Entry& e : handlers_)
      if (e.id == id) return true;
    return false;
  }
  size_t count() const { return handlers_.size(); }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};

enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Top, Bottom };

// The SDK's single shared rewarded-video object.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<const Reward&> OnAdRewarded;
  AdEvent<> OnAdClosed;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

// The SDK's entry point, an engine service.
class AdSdk : public Module {
 public:
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  virtual RewardBasedVideoAd& RewardedVideo() = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  // A full-screen ad is covering the game now.
  virtual bool FullScreenAdShowing() const = 0;

  // The engine's SDK; a SimulatedAdSdk with the default settings is installed on first use.
  static AdSdk& Of(Engine& engine);
  // The installed SDK, or nullptr; installs nothing.
  static AdSdk* Installed(Engine& engine);
};

struct SimulatedAdSettings {
  // Seconds from a load request to the loaded event.
  double loadSeconds = 1.0;
  // Seconds a shown ad stays on the screen before it closes.
  double showSeconds = 3.0;
  // Every load ends with a failed-to-load event instead ("No fill").
  bool loadFails = false;
  // Loads never end: no loaded and no failed event.
  bool neverLoads = false;
  // Rewarded ads are closed by the player before their end: no reward event.
  bool closeEarly = false;
  // Reward events of one watched rewarded ad (a faulty network may send more than one).
  int rewardEvents = 1;
  // A faulty network's order: the ad closes unrewarded and its reward events come half a second
  // after the close.
  bool rewardAfterClose = false;
  // The reward the network reports for a watched rewarded ad.
  Reward reward{"coins", 1};
  // The mediation adapters of the initialisation report (name, ready).
  std::vector<std::pair<std::string, bool>> adapters{{"GADMobileAds", true}};
};

class SimulatedAdSdk : public AdSdk {
 public:
  explicit SimulatedAdSdk(SimulatedAdSettings settings = {});
  ~SimulatedAdSdk() override;

  SimulatedAdSettings settings;

  // ---- AdSdk ----
  void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  RewardBasedVideoAd& RewardedVideo() override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  bool FullScreenAdShowing() const override;

  // ---- What a test sees and does ----
  enum class Showing { None, Interstitial, Rewarded };
  Showing showing() const;
  // The player closes the ad on the screen now; a rewarded ad closed before its end earns nothing.
  // The closed event comes between this frame and the next.
  void CloseShownAd();
  // The most recent load requests (at most kKeptLoadRequests), by ad-unit identifier, in order,
  // and how many there were in all: a long session keeps no growing list.
  static constexpr size_t kKeptLoadRequests = 32;
  const std::vector<std::string>& loadRequests() const { return loadRequests_; }
  long long loadRequestCount() const { return loadRequestCount_; }
  int interstitialShows() const { return interstitialShows_; }
  int rewardedShows() const { return rewardedShows_; }
  // The banner was created, loaded and shown, and is still up.
  bool bannerUp() const;
  std::string bannerAdUnitId() const;

  // Delivers the events that are due: between the last frame and this one.
  void BeginFrame(Engine& engine) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  void NoteLoadRequest(const std::string& adUnitId);

  std::vector<std::string> loadRequests_;
  long long loadRequestCount_ = 0;
  int interstitialShows_ = 0;
  int rewardedShows_ = 0;
};

}  // namespace ads
}  // namespace cf
