/*
 * Loads and shows the banner, the rewarded video and the interstitial, and pays what a rewarded
 * video earns. CallVideoRewardAd chooses and flags the reward at the press, ShowVideoRewardAd
 * waits for a loaded ad, the SDK's reward event credits the flagged reward, and after the close
 * Update saves, logs and presents it. The SDK's events come between frames, so their handlers
 * leave flags that Update acts on. requestOpen_ stays set from the press until the request is paid
 * out or dropped, which keeps requests from overlapping. An interstitial is simpler: the game
 * moves on whether or not one could be shown.
 */
#include "economy/admob.h"

#include <algorithm>

#include "economy/shop_manager.h"
#include "economy/ticket_event_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/ads.h"
#include "engine/platform/build_settings.h"
#include "engine/render/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/game_manager.h"
#include "game/level_file.h"
#include "game/save_calls.h"
#include "game/trace.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"

namespace cf {

namespace {

// The reward kinds of the reward panel besides the dia amounts.
constexpr int kSkipKind = 1;
constexpr int kCommonBallKind = 3;
constexpr int kUniqueBallKind = 4;
constexpr int kTicketKind = 10;

// Gives null if the panel, the child or its image is absent, so a panel with fewer parts is filled
// as far as it goes.
Image* ImageOfChild(Object* panel, size_t index) {
  Object* child = panel ? panel->GetChild(index) : nullptr;
  return child ? child->GetComponent<Image>() : nullptr;
}

}  // namespace

// Searches for the component at each call and keeps no pointer to it. The result is null without a
// current engine or without such a component, and the error is logged just in the second case.
Admob* Admob::Instance() {
  Engine* engine = Engine::Current();
  Admob* found = engine ? engine->FindObjectOfType<Admob>() : nullptr;
  if (!found && engine) engine->log().Error("There's no active Admob object");
  return found;
}

// ---- Start-up ---------------------------------------------------------------------------------------

std::string Admob::AdUnit(int which) {
  // `which` is 0 for the banner, 1 for the interstitial and anything else for the rewarded video.
  // Without build settings the id is empty.
  const BuildSettings* settings = BuildSettingsModule::Of(engine());
  if (!settings) return {};
  auto pick = [which](const AdUnitIds& ids) {
    return which == 0 ? ids.banner : which == 1 ? ids.interstitial : ids.rewardedVideo;
  };
  if (GameManager::Instance().isDebugBuildChk) return pick(settings->testAdUnits);
  std::string unit = pick(settings->adUnits);
  if (unit.empty()) {
    // A build without its production units can only show test ads.
    if (!toldTestUnits_)
      engine().log().Info("No production ad unit in the build settings: test ads are shown");
    // AdUnit runs for each ad at the start and again for rewarded loads, so this flag keeps the
    // message to one.
    toldTestUnits_ = true;
    unit = pick(settings->testAdUnits);
  }
  return unit;
}

void Admob::Start() {
  ads::AdSdk& sdk = ads::AdSdk::Of(engine());
  Engine* e = &engine();
  // The callback captures the engine and not this component, because the SDK may report after the
  // scene and its components are gone.
  sdk.Initialize([e](const ads::InitializationStatus& status) {
    for (const auto& [name, adapter] : status) {
      if (adapter.InitializationState == ads::AdapterState::NotReady)
        e->log().Info("Adapter: " + name + " not ready.");
      else
        e->log().Info("Adapter: " + name + " is initialized.");
    }
  });
  InitVideoRewardAd();
  InitBannerAd();
  InitScreenAd();
  if (banner) banner->Show();
  started_ = true;
}

// Called at the start and again after each close. It adds four handlers and overwrites the stored
// subscriptions, so the old ones must be removed first or each event would be handled twice.
void Admob::InitVideoRewardAd() {
  videoRewardAd = &ads::AdSdk::Of(engine()).RewardedVideo();
  rewardedSub_ =
      videoRewardAd->OnAdRewarded.Subscribe([this](const ads::Reward&) { OnVideoRewardAdRewarded(); });
  closedSub_ = videoRewardAd->OnAdClosed.Subscribe([this] { OnVideoRewardAdClosed(); });
  videoLoadedSub_ = videoRewardAd->OnAdLoaded.Subscribe([this] { OnVideoRewardAdLoaded(); });
  videoFailedSub_ = videoRewardAd->OnAdFailedToLoad.Subscribe(
      [this](const std::string&) { OnVideoRewardAdFailedToLoad(); });
  // The rewarded video takes its unit with each load, unlike the banner and the interstitial,
  // which get theirs when they are created.
  videoRewardAd->LoadAd(ads::AdRequest{}, AdUnit(2));
}

void Admob::InitBannerAd() {
  banner = ads::AdSdk::Of(engine()).CreateBanner(AdUnit(0), ads::AdSize::Banner, ads::AdPosition::Bottom);
  banner->LoadAd(ads::AdRequest{});
}

void Admob::InitScreenAd() {
  screenAd = ads::AdSdk::Of(engine()).CreateInterstitial(AdUnit(1));
  screenLoadedSub_ = screenAd->OnAdLoaded.Subscribe([this] { OnScreenAdLoaded(); });
  screenClosedSub_ = screenAd->OnAdClosed.Subscribe([this] { OnScreenAdClosed(); });
  screenFailedSub_ =
      screenAd->OnAdFailedToLoad.Subscribe([this](const std::string&) { OnScreenAdFailedToLoad(); });
  screenAd->LoadAd(ads::AdRequest{});
}

void Admob::UnsubscribeVideo() {
  if (!videoRewardAd) return;
  videoRewardAd->OnAdRewarded.Unsubscribe(rewardedSub_);
  videoRewardAd->OnAdClosed.Unsubscribe(closedSub_);
  videoRewardAd->OnAdLoaded.Unsubscribe(videoLoadedSub_);
  videoRewardAd->OnAdFailedToLoad.Unsubscribe(videoFailedSub_);
}

void Admob::UnsubscribeScreenAd() {
  if (!screenAd) return;
  screenAd->OnAdLoaded.Unsubscribe(screenLoadedSub_);
  screenAd->OnAdClosed.Unsubscribe(screenClosedSub_);
  screenAd->OnAdFailedToLoad.Unsubscribe(screenFailedSub_);
}

void Admob::OnDestroy() {
  // The SDK outlives the scene: leave it no handler of this component.
  UnsubscribeVideo();
  UnsubscribeScreenAd();
}

// ---- Asking for a rewarded ad -------------------------------------------------------------------------

int Admob::RewardForDraw(const std::string& path, int r, bool commonBallLeft) {
  // The limits split the draw into bands. A draw of 700 passes the first three and gives a ticket
  // for "gamecomplete" but 300 dia for another path; 800 gives a common ball, or 350 dia when none
  // is left to win.
  if (r <= 239) return 250;
  if (r <= 449) return 300;
  if (r <= 609) return 350;
  if (r <= 749) return path == "gamecomplete" ? kTicketKind : 300;
  return commonBallLeft ? kCommonBallKind : 350;
}

// Chooses the reward before the ad plays. It sets the amount, one flag for the payment, the type
// for the log and the panel's content; nothing is credited until the SDK reports the reward.
void Admob::CallVideoRewardAd(const std::string& type) {
  SoundManager::PlayEffectIfSoundOn(3);
  if (requestOpen_) {
    // A second press (even in the same frame) would play a second ad and pay a reward twice.
    engine().log().Info("Rewarded ad already asked for (" + rewardPath + "): the press for \"" + type +
                        "\" is ignored");
    return;
  }
  // Cleared when the wait runs out, when the ad closes unearned, or in Update once an earned
  // reward is handled.
  requestOpen_ = true;
  StartCoroutine(ShowVideoRewardAd());
  rewardPath = type;
  GameManager& g = GameManager::Instance();
  auto dia = [this](int amount) {
    rewardDia = amount;
    isDiaReward = true;
    rewardItemType = "dia";
    ChosenReward(amount);
  };
  auto commonBall = [&] {
    // This is a position in notHaveCommonBall, not a ball number: with {4, 9, 17} a draw of 1
    // means ball 9. The list must keep its order until Update has used the position.
    ballReward = engine().random().Range(0, static_cast<int>(g.notHaveCommonBall.size()));
    rewardBall = 1;
    isBallReward = true;
    rewardItemType = "ball";
    ChosenReward(kCommonBallKind);
  };
  if (type == "gamecomplete" || type == "dailybonus") {
    const int r = engine().random().Range(0, 1000);
    const int reward = RewardForDraw(type, r, !g.notHaveCommonBall.empty());
    if (reward == kTicketKind) {
      rewardTicket = 1;
      // The second ticket flag adds to the tickets held; isTicketReward, set for "TicketEvent",
      // fills them up instead.
      isTicketReward2 = true;
      rewardItemType = "ticket";
      ChosenReward(kTicketKind);
    } else if (reward == kCommonBallKind) {
      commonBall();
    } else {
      dia(reward);
    }
  } else if (type == "skip") {
    rewardLevel = 1;
    isLevelReward = true;
    rewardItemType = "skip";
    ChosenReward(kSkipKind);
  } else if (type == "ballshop" || type == "dominoshop") {
    dia(250);
  } else if (type == "uniball2" || type == "uniball5" || type == "uniball8") {
    // The last character is the ball's number: "uniball5" gives 5. This works for single digits.
    ballReward = type.back() - '0';
    rewardBall = 1;
    isUniqueBallReward = true;
    rewardItemType = "uniqueball";
    ChosenReward(kUniqueBallKind);
  } else if (type == "TicketEvent") {
    rewardTicket = 3;
    isTicketReward = true;
    rewardItemType = "ticket";
    ChosenReward(kTicketKind);
  }
}

// Fills the reward panel ahead of time, so Update just has to show it. `type` is either a dia
// amount (250, 300, 350) or one of the reward kinds, so no kind may take the value of an amount.
// The parts are found by their position under the panel, so the order of its children must stay.
void Admob::ChosenReward(int type) {
  Object* panel = rewardedUi.Get();
  Image* picture = ImageOfChild(panel, 2);
  Image* second = ImageOfChild(panel, 5);
  Object* captionObject = panel ? panel->GetChild(3) : nullptr;
  Text* caption = captionObject ? captionObject->GetComponent<Text>() : nullptr;
  // Both pictures are switched on again first, because an earlier skip reward may have left them
  // off.
  if (picture) picture->SetEnabled(true);
  if (second) second->SetEnabled(true);
  // An index past the end gives an empty string, so a short list leaves a part blank instead of
  // reading outside it.
  auto text = [this](size_t i) { return i < rewardTexts.size() ? rewardTexts[i] : std::string(); };
  auto image = [this](size_t i) { return i < rewardImages.size() ? rewardImages[i] : std::string(); };
  GameManager& g = GameManager::Instance();
  auto set = [&](const std::string& sprite, const std::string& words) {
    if (picture) picture->sprite = sprite;
    if (caption) caption->text = words;
  };
  switch (type) {
    case 250:
      set(image(0), text(0));
      break;
    case 300:
      set(image(0), text(1));
      break;
    case 350:
      set(image(0), text(2));
      break;
    case kCommonBallKind: {
      std::string sprite;
      if (ShopManager && ballReward >= 0 && ballReward < static_cast<int>(g.notHaveCommonBall.size())) {
        // Two steps: the drawn position gives the ball's number, and that number picks the shop's
        // picture. Both are checked, and a failed check leaves the picture empty.
        const int ball = g.notHaveCommonBall[ballReward];
        if (ball >= 0 && ball < static_cast<int>(ShopManager->ballItemImage.size()))
          sprite = ShopManager->ballItemImage[ball];
      }
      set(sprite, text(3));
      break;
    }
    case kTicketKind:
      set(image(1), text(4));
      break;
    case kSkipKind:
      if (picture) picture->SetEnabled(false);
      if (second) second->SetEnabled(false);
      if (caption) caption->text = text(5);
      break;
    case kUniqueBallKind: {
      std::string sprite;
      if (ShopManager && ballReward >= 0 &&
          ballReward < static_cast<int>(ShopManager->uniqueBallItemImage.size()))
        sprite = ShopManager->uniqueBallItemImage[ballReward];
      set(sprite, text(6));
      break;
    }
    default:
      break;
  }
}

Routine Admob::ShowVideoRewardAd() {
  // Covers the screen during the wait. The cover stays until Update finds reverseUi false and
  // calls Uncover.
  if (screenImage) screenImage->SetActive(true);
  const double asked = engine().time().time;
  while (true) {
    // Tested before the time limit, so an ad that becomes ready in the last frame is still shown.
    if (videoRewardAd && videoRewardAd->IsLoaded()) {
      // Both fields are set before Show, so an event raised by the showing already finds them in
      // place.
      rewardedSucess = false;
      showingRewarded_ = true;
      videoRewardAd->Show();
      Trace::Event("ad", {{"kind", std::string("rewarded")}});
      SetCameraEnabled(mainCamera.Get(), false);
      co_return;
    }
    if (engine().time().time - asked >= kRewardedWaitSeconds) {
      engine().log().Warning("Rewarded ad not loaded after " + std::to_string(int(kRewardedWaitSeconds)) +
                             " s: going on without it");
      // The flagged reward is dropped too, or the next ad would pay it as well.
      DropPendingReward();
      rewardedGaveUp_ = true;
      reverseUi = false;
      requestOpen_ = false;
      co_return;
    }
    co_await NextFrame{};
  }
}

// ---- The SDK's rewarded-video events (between frames: plain field changes only) ---------------------

void Admob::OnVideoRewardAdRewarded() {
  // Only the showing on the screen earns, and only once: a late event after its close, or a
  // repeated one, would pay the next showing with it.
  if (!showingRewarded_ || rewardedSucess) return;
  GameManager& g = GameManager::Instance();
  bool credited = true;
  if (isDiaReward) {
    isDiaReward = false;
    // Taken before the payment, so Update can give DiaTextUpdate the old amount together with the
    // new one.
    preUserDia = g.tempUserDia;
    g.SetUserDia(g.userDia() + rewardDia);
  } else if (isBallReward) {
    isBallReward = false;
    if (ballReward >= 0 && ballReward < static_cast<int>(g.notHaveCommonBall.size()))
      g.ballPurchaseItem.push_back(g.notHaveCommonBall[ballReward]);
  } else if (isUniqueBallReward) {
    isUniqueBallReward = false;
    g.uniqueBallPurchaseItem.push_back(ballReward);
  } else if (isLevelReward) {
    isLevelReward = false;
    g.saveLevel = LevelAfter(g.saveLevel, rewardLevel);
  } else if (isTicketReward) {
    isTicketReward = false;
    // Fills the tickets outright; the rewardTicket of 3 set for this path is used for the log.
    g.userTicket = GameManager::kFullTickets;
  } else if (isTicketReward2) {
    isTicketReward2 = false;
    // Three tickets are the most the icons hold.
    g.userTicket = std::min(g.userTicket + rewardTicket, GameManager::kFullTickets);
  } else {
    credited = false;
  }
  if (credited) rewardCount += 1;
  rewardedSucess = true;
  if (videoRewardAd) videoRewardAd->OnAdRewarded.Unsubscribe(rewardedSub_);
}

void Admob::OnVideoRewardAdClosed() {
  Trace::Event("ad", {{"kind", std::string("rewarded")},
                      {"closed", true},
                      {"earned", rewardedSucess},
                      {"path", rewardPath}});
  // Asks Update to take the cover away. After an earned reward, Update handles the reward first
  // and returns, so the cover goes one frame later.
  reverseUi = false;
  showingRewarded_ = false;
  if (rewardedSucess) {
    // Saving, logging and showing the panel are left to Update, since this runs between frames.
    rewardedUiActive = true;
    rewardedSucess = false;
  } else {
    // Closed before its reward: nothing is owed, and a later request must not be paid with it.
    DropPendingReward();
    requestOpen_ = false;
    if (rewardPath == "TicketEvent") rewardedGaveUp_ = true;
  }
  // Removing the handlers and subscribing anew also brings back the reward handler, which was
  // dropped when the reward was paid. The same call starts loading the next ad.
  UnsubscribeVideo();
  InitVideoRewardAd();
}

// Clears the flags and the amounts but not rewardPath, which the close handler and Update still
// read afterwards.
void Admob::DropPendingReward() {
  isDiaReward = isBallReward = isUniqueBallReward = isLevelReward = isTicketReward = isTicketReward2 = false;
  rewardDia = rewardBall = rewardLevel = rewardTicket = 0;
}

// ---- The frame step ---------------------------------------------------------------------------------

void Admob::FollowLoads() {
  const double now = engine().time().time;
  // Each flag is read and cleared in one step, so one report counts once. Loads are taken before
  // failures: if both came since the last frame, the wait goes back to 2 s and a reload is still
  // scheduled.
  if (std::exchange(rewardedLoaded_, false)) rewardedReload_.Loaded();
  if (std::exchange(screenLoaded_, false)) screenReload_.Loaded();
  if (std::exchange(rewardedFailed_, false)) {
    rewardedReload_.Failed(now);
    // The wait is worked out from the due time because Failed has already doubled the stored one.
    // Failures in a row report 2, 4, 8 s and so on up to 60.
    engine().log().Info("Rewarded ad failed to load: trying again in " +
                        std::to_string(static_cast<int>(rewardedReload_.dueAt() - now)) + " s");
  }
  if (std::exchange(screenFailed_, false)) {
    screenReload_.Failed(now);
    engine().log().Info("Interstitial failed to load: trying again in " +
                        std::to_string(static_cast<int>(screenReload_.dueAt() - now)) + " s");
  }
  if (rewardedReload_.Due(now) && videoRewardAd) videoRewardAd->LoadAd(ads::AdRequest{}, AdUnit(2));
  if (screenReload_.Due(now) && screenAd) screenAd->LoadAd(ads::AdRequest{});
}

void Admob::Update() {
  FollowLoads();
  if (rewardedUiActive) {
    // Cleared at once, so a reward is presented in one frame only.
    rewardedUiActive = false;
    requestOpen_ = false;
    GameManager& g = GameManager::Instance();
    g.playcount = 1;
    // Writes what the reward handler credited between frames, before anything is shown.
    save::SaveUserData();
    if (rewardPath == "TicketEvent") {
      // The ticket event has its own screen, so this path opens that one and leaves the reward
      // panel hidden.
      if (ticketEventManager) ticketEventManager->rewardAdRepeat = true;
      g.TicketEventOn();
    } else {
      if (rewardedUi) rewardedUi->SetActive(true);
      SoundManager::PlayEffectIfSoundOn(6);
    }
    if (rewardItemType == "dia") {
      save::SaveUserLog("dia", 999, rewardDia, rewardPath, 0);
      g.DiaTextUpdate(static_cast<float>(g.tempUserDia), static_cast<float>(preUserDia));
    } else if (rewardItemType == "ball") {
      if (ballReward >= 0 && ballReward < static_cast<int>(g.notHaveCommonBall.size())) {
        const int ball = g.notHaveCommonBall[ballReward];
        g.ballIndex = ball;
        g.ReSetting(1);
        save::SaveUserLog("ball", ball, rewardBall, rewardPath, 0);
        // Removed last, since the erase shifts the later entries and ballReward would then point
        // to another ball. With {4, 9, 17} and position 1, the list becomes {4, 17}.
        g.notHaveCommonBall.erase(g.notHaveCommonBall.begin() + ballReward);
      }
    } else if (rewardItemType == "uniqueball") {
      // Unique balls are numbered after the common ones: with 24 common balls, unique ball 5 would
      // have index 29.
      g.ballIndex = ballReward + GameManager::commonBallCount;
      // Saved a second time because ballIndex changed after the save above.
      save::SaveUserData();
      save::SaveUserLog("uniqueball", ballReward, rewardBall, rewardPath, 0);
    } else if (rewardItemType == "skip") {
      save::SaveUserLog("skip", 999, rewardLevel, rewardPath, 0);
    } else if (rewardItemType == "ticket") {
      save::SaveUserLog("ticket", 999, rewardTicket, rewardPath, 0);
    }
    return;
  }
  if (!reverseUi) {
    Uncover();
    reverseUi = true;
    // The exchange stands before the path test, so the flag is cleared for other paths too and
    // can't reach a later ticket request.
    if (std::exchange(rewardedGaveUp_, false) && rewardPath == "TicketEvent") TicketEventAdMissed();
  }
}

void Admob::Uncover() {
  if (screenImage) screenImage->SetActive(false);
  SetCameraEnabled(mainCamera.Get(), true);
}

void Admob::TicketEventAdMissed() {
  if (ticketEventManager) ticketEventManager->AdRepeatMissed();
}

// ---- The reward panel ----------------------------------------------------------------------------------

void Admob::RewardReceiveUiClose() {
  SoundManager::PlayEffectIfSoundOn(3);
  if (rewardedUi) rewardedUi->SetActive(false);
  GameManager& g = GameManager::Instance();
  // Continues the game from where the ad was asked for. The reward itself was credited earlier, so
  // a skip just shows the raised saveLevel and moves on.
  if (rewardPath == "skip") {
    if (g.LevelText) g.LevelText->text = GameManager::levelTextString + std::to_string(g.saveLevel);
    g.levelClearCount = 1;
    g.NextLevel();
  } else if (rewardPath == "uniball2" || rewardPath == "uniball5" || rewardPath == "uniball8") {
    if (ShopManager) ShopManager->UniqueBallPurchaseConfirmation();
  } else if (rewardPath == "dailybonus") {
    if (dailyBonusUi) dailyBonusUi->SetActive(false);
    if (popUpUi) popUpUi->SetActive(false);
  } else if (rewardPath == "gamecomplete") {
    // A full set of tickets opens the ticket event in place of the next level.
    if (g.userTicket == GameManager::kFullTickets) {
      g.TicketEventOn();
    } else {
      g.levelClearCount = 1;
      g.NextLevel();
      g.TicketClaimEffect();
    }
  }
  // The amounts are cleared here and not in Update, which still needs them for the log.
  rewardDia = 0;
  rewardBall = 0;
  rewardLevel = 0;
  rewardTicket = 0;
}

// ---- The interstitial ------------------------------------------------------------------------------------

void Admob::CallScreenAd(int type) {
  StartCoroutine(ShowScreenAd(type));
}

Routine Admob::ShowScreenAd(int type) {
  const double asked = engine().time().time;
  // Waits frame by frame for a loaded interstitial, at most kScreenAdWaitSeconds, so a missing ad
  // can delay the game but not stop it.
  while (!(screenAd && screenAd->IsLoaded())) {
    if (engine().time().time - asked >= kScreenAdWaitSeconds) {
      engine().log().Warning("Interstitial not loaded after " + std::to_string(int(kScreenAdWaitSeconds)) +
                             " s: going on without it");
      break;
    }
    co_await NextFrame{};
  }
  // Tested again because the loop also ends when the time has run out.
  if (screenAd && screenAd->IsLoaded()) {
    screenAd->Show();
    Trace::Event("ad", {{"kind", std::string("interstitial")}, {"type", type}});
  }
  GameManager& g = GameManager::Instance();
  // Runs right after Show without waiting for the close, so the game is already prepared behind
  // the ad. Type 1 replays the level; other types go on to the next.
  if (type == 1) {
    if (uiManager && uiManager->gameOverUi) uiManager->gameOverUi->SetActive(false);
    g.RePlay();
  } else {
    if (uiManager && uiManager->gameCompleteUi) uiManager->gameCompleteUi->SetActive(false);
    g.levelClearCount = 1;
    g.NextLevel();
  }
}

void Admob::OnScreenAdClosed() {
  Trace::Event("ad", {{"kind", std::string("interstitial")}, {"closed", true}});
  // The handlers come off before Destroy, while the object still exists. InitScreenAd then creates
  // and loads a new interstitial for the next call.
  UnsubscribeScreenAd();
  if (screenAd) screenAd->Destroy();
  InitScreenAd();
}

// ---- The test ad's screen
// ----------------------------------------------------------------------------------

void TestAdScreen::Update() {
  ads::AdSdk* sdk = ads::AdSdk::Installed(engine());
  // No installed SDK counts as no ad, so the panel is hidden in that case. The state is polled,
  // and SetActive runs just on a change.
  const bool up = sdk && sdk->FullScreenAdShowing();
  if (panel && panel->activeSelf() != up) panel->SetActive(up);
}

}  // namespace cf
