/*
 * Simulates a mobile ad SDK on the engine's frame clock, with one rewarded video, any number of
 * interstitials and a tracked banner. Loading, showing or closing a full-screen ad changes its
 * state and posts closures to one shared queue; BeginFrame sets the clock and runs those that are
 * due, and these raise the ad's events. Each full-screen ad carries a generation number that a
 * posted step compares with the one it captured, so a superseded step does nothing. The SDK owns
 * the video, while callers own interstitials and banners, which are tracked through weak pointers.
 */
#include "engine/platform/ads.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace cf::ads {

// ---- The simulation's clock and event queue --------------------------------------------------------

struct SimulatedAdSdk::Impl {
  struct Posted {
    double due;
    long long order;
    std::function<void()> fire;
  };
  SimulatedAdSdk* owner = nullptr;
  // The time of the last delivery, so a delay asked for during a frame counts from that frame's
  // start.
  double now = 0;
  long long nextOrder = 0;
  std::vector<Posted> queue;

  // Posted events are delivered at the start of the first frame at or after `due`, never within the
  // frame (or the delivery) that posted them.
  void Post(double due, std::function<void()> fire) { queue.push_back({due, nextOrder++, std::move(fire)}); }

  void Deliver(double time) {
    now = time;
    // Handlers run below may post more events, even ones due at once. Their order numbers start at
    // this value, so they wait for the next delivery.
    const long long postedBefore = nextOrder;
    std::vector<Posted> due;
    std::vector<Posted> later;
    for (Posted& p : queue) (p.order < postedBefore && p.due <= now ? due : later).push_back(std::move(p));
    // The queue is replaced before anything fires, because a handler that posts would otherwise
    // grow the vector being walked.
    queue = std::move(later);
    // Due time comes first, then posting order. If a long frame makes events due at 11.0 and 10.5
    // ready together, the one due at 10.5 fires first whichever was posted first.
    std::stable_sort(due.begin(), due.end(), [](const Posted& a, const Posted& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    for (Posted& p : due) p.fire();
  }

  // One full-screen ad's life: loading, loaded, on the screen, and back to empty after the close.
  enum class State { Empty, Loading, Loaded, OnScreen };
  struct FullScreen {
    State state = State::Empty;
    int generation = 0;  // a new load, show or close makes older posted steps stale
    bool rewarded = false;
  };

  class Video;
  class Interstitial;
  std::unique_ptr<Video> video;
  std::vector<std::weak_ptr<Interstitial>> interstitials;
  struct Banner;
  std::weak_ptr<Banner> banner;

  // Schedules the load of an ad; the ad's events go through raiseLoaded / raiseFailed.
  template <class Ad>
  void Load(Ad& ad, FullScreen& fs, std::weak_ptr<void> alive, const std::string& adUnitId) {
    if (fs.state == State::OnScreen) return;
    fs.state = State::Loading;
    // A second load before the first has ended makes the first one stale, so only the later
    // request raises an event. Loading an ad that is already loaded puts it back to Loading.
    const int gen = ++fs.generation;
    if (owner->settings.neverLoads) return;
    // The outcome and the delay are fixed at the request; changing the settings afterwards does
    // not affect a load under way.
    const bool fails = owner->settings.loadFails || adUnitId.empty();
    Post(now + owner->settings.loadSeconds, [&ad, &fs, gen, fails, alive] {
      // Held while its handlers run: a handler may drop the game's last reference to the ad.
      std::shared_ptr<void> keep = alive.lock();
      // The test of keep must come first: fs lives inside the ad and may be read only while the ad
      // exists.
      if (!keep || fs.generation != gen || fs.state != State::Loading) return;
      if (fails) {
        fs.state = State::Empty;
        ad.OnAdFailedToLoad.Raise("No fill");
      } else {
        fs.state = State::Loaded;
        ad.OnAdLoaded.Raise();
      }
    });
  }

  template <class Ad>
  void Close(Ad& ad, FullScreen& fs, std::weak_ptr<void> alive) {
    // Cancels the opening and end steps still waiting. Closing twice before a delivery also leaves
    // just the second step valid, so one closed event is raised.
    const int gen = ++fs.generation;
    Post(now, [&ad, &fs, gen, alive] {
      std::shared_ptr<void> keep = alive.lock();
      if (!keep || fs.generation != gen) return;
      // The state is cleared before the event so that a closed handler can load the next ad at
      // once; Load ignores an ad on the screen.
      fs.state = State::Empty;
      ad.OnAdClosed.Raise();
    });
  }
};

// The shared rewarded video. It lives as long as the queue's owner, so its own steps capture this
// without a lifetime check; alive_ only supplies the weak pointer that Load and Close expect.
class SimulatedAdSdk::Impl::Video : public RewardBasedVideoAd {
 public:
  explicit Video(Impl& impl) : impl_(impl) {}
  void LoadAd(const AdRequest&, const std::string& adUnitId) override {
    impl_.owner->NoteLoadRequest(adUnitId);
    impl_.Load(*this, fs, alive_, adUnitId);
  }
  bool IsLoaded() const override { return fs.state == State::Loaded; }
  void Show() override {
    if (fs.state != State::Loaded) return;
    fs.state = State::OnScreen;
    fs.rewarded = false;
    impl_.owner->rewardedShows_ += 1;
    const int gen = ++fs.generation;
    impl_.Post(impl_.now, [this, gen] {
      if (fs.generation == gen) OnAdOpening.Raise();
    });
    const SimulatedAdSettings& s = impl_.owner->settings;
    const bool early = s.closeEarly;
    const int rewards = s.rewardEvents;
    const Reward reward = s.reward;
    const bool late = s.rewardAfterClose;
    // The video's end: the reward (unless the player left early), then the close.
    impl_.Post(impl_.now + s.showSeconds, [this, gen, early, rewards, reward, late] {
      if (fs.generation != gen) return;
      // With a show at 10 s and showSeconds 3, the end step is due at 13 and the close follows one
      // delivery later. The rewards are due half a second after the end step ran. They carry no
      // generation check, since Close has just moved the number on, and closeEarly is not
      // consulted on this path.
      if (late) {
        impl_.Close(*this, fs, alive_);
        impl_.Post(impl_.now + 0.5, [this, rewards, reward] {
          for (int i = 0; i < rewards; ++i) OnAdRewarded.Raise(reward);
        });
        return;
      }
      if (!early) {
        fs.rewarded = true;
        for (int i = 0; i < rewards; ++i) OnAdRewarded.Raise(reward);
      }
      // A reward handler may already have closed the ad through CloseShownAd, in which case the
      // generation differs and no second close is posted.
      if (fs.generation == gen) impl_.Close(*this, fs, alive_);
    });
  }
  void CloseNow() {
    if (fs.state == State::OnScreen) impl_.Close(*this, fs, alive_);
  }

  FullScreen fs;

 private:
  Impl& impl_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Must be created through make_shared: its steps hold weak_from_this, which is empty for an object
// no shared_ptr owns, and they would then be dropped.
class SimulatedAdSdk::Impl::Interstitial : public InterstitialAd,
                                           public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(Impl& impl, std::string adUnitId) : adUnitId(std::move(adUnitId)), impl_(impl) {}
  void LoadAd(const AdRequest&) override {
    if (destroyed) return;
    impl_.owner->NoteLoadRequest(adUnitId);
    impl_.Load(*this, fs, weak_from_this(), adUnitId);
  }
  bool IsLoaded() const override { return !destroyed && fs.state == State::Loaded; }
  void Show() override {
    if (destroyed || fs.state != State::Loaded) return;
    fs.state = State::OnScreen;
    impl_.owner->interstitialShows_ += 1;
    const int gen = ++fs.generation;
    std::weak_ptr<void> alive = weak_from_this();
    impl_.Post(impl_.now, [this, gen, alive] {
      if (!alive.expired() && fs.generation == gen) OnAdOpening.Raise();
    });
    impl_.Post(impl_.now + impl_.owner->settings.showSeconds, [this, gen, alive] {
      if (!alive.expired() && fs.generation == gen) impl_.Close(*this, fs, alive);
    });
  }
  void Destroy() override {
    destroyed = true;
    fs.state = State::Empty;
    // Drops every waiting step, a pending close included, so an ad destroyed on the screen raises
    // no closed event.
    ++fs.generation;
  }
  void CloseNow() {
    if (!destroyed && fs.state == State::OnScreen) impl_.Close(*this, fs, weak_from_this());
  }

  std::string adUnitId;
  FullScreen fs;
  bool destroyed = false;

 private:
  Impl& impl_;
};

// Loading and showing are independent flags and may come in either order. After Destroy both calls
// store false, so a destroyed banner cannot come back up.
struct SimulatedAdSdk::Impl::Banner : BannerView {
  explicit Banner(std::string id) : adUnitId(std::move(id)) {}
  void LoadAd(const AdRequest&) override { loaded = !destroyed; }
  void Show() override { shown = !destroyed; }
  void Hide() override { shown = false; }
  void Destroy() override {
    destroyed = true;
    shown = false;
  }
  std::string adUnitId;
  bool loaded = false, shown = false, destroyed = false;
};

// ---- AdSdk -------------------------------------------------------------------------------------------

AdSdk* AdSdk::Installed(Engine& engine) {
  return engine.GetModule<AdSdk>();
}

AdSdk& AdSdk::Of(Engine& engine) {
  // An SDK with other settings has to be installed before the first call here, which otherwise
  // adds the default one.
  if (AdSdk* sdk = Installed(engine)) return *sdk;
  return engine.AddModule<SimulatedAdSdk>();
}

// ---- SimulatedAdSdk ------------------------------------------------------------------------------------

SimulatedAdSdk::SimulatedAdSdk(SimulatedAdSettings s)
    : settings(std::move(s)), impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->video = std::make_unique<Impl::Video>(*impl_);
}

// Defined here because destroying impl_ needs the complete Impl and Video types.
SimulatedAdSdk::~SimulatedAdSdk() = default;

void SimulatedAdSdk::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  InitializationStatus status;
  for (const auto& [name, ready] : settings.adapters)
    status[name] = {ready ? AdapterState::Ready : AdapterState::NotReady, ready ? "Ready" : "Timeout"};
  // The report is built at the call and copied into the closure, so later changes to the adapters
  // do not alter it. An empty callback is accepted.
  impl_->Post(impl_->now, [status, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(status);
  });
}

RewardBasedVideoAd& SimulatedAdSdk::RewardedVideo() {
  return *impl_->video;
}

std::shared_ptr<InterstitialAd> SimulatedAdSdk::CreateInterstitial(const std::string& adUnitId) {
  auto ad = std::make_shared<Impl::Interstitial>(*impl_, adUnitId);
  // Drops the entries of released ads, so the list does not grow with every ad created.
  std::erase_if(impl_->interstitials, [](const auto& w) { return w.expired(); });
  impl_->interstitials.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> SimulatedAdSdk::CreateBanner(const std::string& adUnitId, AdSize, AdPosition) {
  auto banner = std::make_shared<Impl::Banner>(adUnitId);
  // Only the newest banner is tracked; bannerUp and bannerAdUnitId no longer see an earlier one,
  // even if it is still held.
  impl_->banner = banner;
  return banner;
}

// An ad counts as showing from Show until its close is delivered. The rewarded video is reported
// first if both kinds are up.
SimulatedAdSdk::Showing SimulatedAdSdk::showing() const {
  if (impl_->video->fs.state == Impl::State::OnScreen) return Showing::Rewarded;
  for (const auto& w : impl_->interstitials)
    if (auto ad = w.lock(); ad && !ad->destroyed && ad->fs.state == Impl::State::OnScreen)
      return Showing::Interstitial;
  return Showing::None;
}

bool SimulatedAdSdk::FullScreenAdShowing() const {
  return showing() != Showing::None;
}

void SimulatedAdSdk::CloseShownAd() {
  impl_->video->CloseNow();
  for (const auto& w : impl_->interstitials)
    if (auto ad = w.lock()) ad->CloseNow();
}

bool SimulatedAdSdk::bannerUp() const {
  auto b = impl_->banner.lock();
  return b && b->loaded && b->shown && !b->destroyed;
}

// Gives the identifier even while the banner is hidden or destroyed, as long as someone holds it.
std::string SimulatedAdSdk::bannerAdUnitId() const {
  auto b = impl_->banner.lock();
  return b ? b->adUnitId : std::string();
}

void SimulatedAdSdk::NoteLoadRequest(const std::string& adUnitId) {
  ++loadRequestCount_;
  // The 33rd request pushes out the first, leaving requests 2 to 33 while the count reads 33.
  // Requests that Load then ignores are noted too.
  if (loadRequests_.size() >= kKeptLoadRequests) loadRequests_.erase(loadRequests_.begin());
  loadRequests_.push_back(adUnitId);
}

void SimulatedAdSdk::BeginFrame(Engine& engine) {
  impl_->Deliver(engine.time().time);
}

}  // namespace cf::ads
