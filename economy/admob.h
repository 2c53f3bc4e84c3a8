#pragma once
// Admob: the banner, the full-screen ads between levels and the rewarded videos with their rewards.
//
// A rewarded ad is asked for with a reward path (where it was asked for). The reward is chosen at
// once, credited to the game state when the SDK reports the ad watched, and shown, saved and
// logged in this component's next frame step; the SDK's handlers only change fields. The cover
// image stays up from the request until the first frame after the close with no reward to handle.
//
// Reward paths: "gamecomplete", "dailybonus", "skip", "ballshop", "dominoshop", "uniball2",
// "uniball5", "uniball8", "TicketEvent". Reward item types (also gain types of the gain log):
// "dia", "ball", "uniqueball", "skip", "ticket".
//
// Beyond what the SDK guarantees, two waits have a limit so that a player is never stuck behind an
// ad that does not come: a rewarded ad not loaded within kRewardedWaitSeconds is given up (cover
// removed, the pending reward dropped), and an interstitial not loaded within
// kScreenAdWaitSeconds is skipped (the replay or the next level goes on without it). A rewarded
// ad closed before its reward drops its pending reward, so that a later request cannot be paid
// with it. When the ad for three more tickets of the ticket event is not earned, the ticket event
// goes on to the level completion as if it had been closed.
//
// A load that fails is tried again after a growing wait (AdReload), so one empty answer from the
// network does not switch the ads off for the session. A reward event counts only for the showing
// it belongs to (one that this component put on the screen and that has not closed yet); a late or
// repeated event changes nothing. One rewarded request at a time: a press while one is waiting for
// its ad, on the screen or not yet handed out is ignored.
#include <memory>
#include <string>
#include <vector>

#include "economy/ad_reload.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace cf {

class UiManager;
class ShopManager;
class TicketEventManager;

namespace ads {
class RewardBasedVideoAd;
class BannerView;
class InterstitialAd;
}  // namespace ads

class Admob : public Component {
 public:
  // The one advertising component of the scene; nullptr (and the log error "There's no active
  // Admob object") when there is none.
  static Admob* Instance();

  static constexpr double kRewardedWaitSeconds = 10.0;
  static constexpr double kScreenAdWaitSeconds = 5.0;

  ads::RewardBasedVideoAd* videoRewardAd = nullptr;
  std::shared_ptr<ads::BannerView> banner;
  std::shared_ptr<ads::InterstitialAd> screenAd;
  std::vector<std::string> rewardTexts;
  std::vector<std::string> rewardImages;  // sprite names
  Ref<Object> rewardedUi;
  Ref<cf::UiManager> uiManager;
  Ref<Object> dailyBonusUi, popUpUi;
  Ref<Object> screenImage;
  int rewardDia = 0;
  int rewardBall = 0;
  int rewardLevel = 0;
  int rewardTicket = 0;
  bool isDiaReward = false, isBallReward = false, isUniqueBallReward = false, isLevelReward = false,
       isTicketReward = false, isTicketReward2 = false;
  bool rewardedUiActive = false;
  bool rewardedSucess = false;
  bool reverseUi = true;
  int rewardCount = 0;
  std::string rewardPath;
  std::string rewardItemType;
  int ballReward = 0;
  int preUserDia = 0;
  Ref<cf::ShopManager> ShopManager;
  Ref<cf::TicketEventManager> ticketEventManager;
  Ref<Object> mainCamera;

  // What a draw r (0 to 999) of "gamecomplete" or "dailybonus" gives: the dia amount (250, 300 or
  // 350), 10 for one ticket, 3 for a common ball (only when one is left to win).
  static int RewardForDraw(const std::string& path, int r, bool commonBallLeft);

  void CallVideoRewardAd(const std::string& type);
  void ChosenReward(int type);
  void RewardReceiveUiClose();
  void CallScreenAd(int type);
  // The full-screen ad between levels: type 1 after a replay, 2 after a next-level press.
  Routine ShowScreenAd(int type);

  // The SDK's events.
  void OnVideoRewardAdRewarded();
  void OnVideoRewardAdClosed();
  void OnVideoRewardAdLoaded() { rewardedLoaded_ = true; }
  void OnVideoRewardAdFailedToLoad() { rewardedFailed_ = true; }
  void OnScreenAdLoaded() { screenLoaded_ = true; }
  void OnScreenAdFailedToLoad() { screenFailed_ = true; }
  void OnScreenAdClosed();

  // A rewarded request is open: asked for and not yet shown, given up or handed out.
  bool RewardedRequestOpen() const { return requestOpen_; }
  const AdReload& rewardedReload() const { return rewardedReload_; }
  const AdReload& screenReload() const { return screenReload_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void InitVideoRewardAd();
  void InitBannerAd();
  void InitScreenAd();
  Routine ShowVideoRewardAd();
  void UnsubscribeVideo();
  void UnsubscribeScreenAd();
  void DropPendingReward();
  void Uncover();
  // The ad for three more tickets was not earned: the ticket event ends as if closed.
  void TicketEventAdMissed();
  // The load results the SDK's handlers noted, and the reloads that are due.
  void FollowLoads();
  std::string AdUnit(int which);  // 0 banner, 1 interstitial, 2 rewarded video

  int rewardedSub_ = 0, closedSub_ = 0, videoLoadedSub_ = 0, videoFailedSub_ = 0;
  int screenLoadedSub_ = 0, screenClosedSub_ = 0, screenFailedSub_ = 0;
  bool rewardedLoaded_ = false, rewardedFailed_ = false, screenLoaded_ = false, screenFailed_ = false;
  AdReload rewardedReload_, screenReload_;
  // A rewarded ad this component showed is on the screen (its reward event may come).
  bool showingRewarded_ = false;
  bool requestOpen_ = false;
  bool started_ = false;
  bool toldTestUnits_ = false;
  // A rewarded request gave up waiting for its ad: uncover in the next frame step.
  bool rewardedGaveUp_ = false;
};

// The stand-in of the SDK's own full-screen view: shows its panel (a plain panel saying
// "Test ad") while the ad SDK has an interstitial or a rewarded ad on the screen.
class TestAdScreen : public Component {
 public:
  Ref<Object> panel;
  void Update() override;
};

}  // namespace cf
