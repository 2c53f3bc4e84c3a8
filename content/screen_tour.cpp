/*
 * Walks the running game through its screens by calling the managers directly, without simulated
 * input. Each step opens a screen, lets frames pass through the caller's callback, and then
 * reports a stop by name. Steps depend on their order, since each closes or leaves what it opened
 * before the next begins. A missing manager or an ad that never comes ends the tour early with a
 * reason, after the earlier stops have already been reported.
 */
#include "content/screen_tour.h"

#include "economy/admob.h"
#include "economy/daily_bonus_manager.h"
#include "economy/ticket_event_manager.h"
#include "engine/core/engine.h"
#include "engine/platform/ads.h"
#include "game/game_manager.h"
#include "shell/ui_manager.h"

namespace cf::content {

bool TourScreens(Engine& engine, const std::function<void(int)>& frames,
                 const std::function<void(const std::string&)>& stop, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  GameManager& game = GameManager::Instance();
  // The cast is unchecked: the object held in uiManager must really be a UiManager.
  auto* screens = static_cast<UiManager*>(game.uiManager.Get());
  if (!screens) return fail("no screen manager");
  UiManager& ui = *screens;
  // Long enough for a screen's fade-in and the game's own short waits.
  auto settle = [&](int n = 30) { frames(n); };
  settle();
  stop("lobby");

  ui.GameOpen();
  settle();
  stop("game");
  ui.GameComplete();
  settle(60);
  stop("complete");
  ui.GameOver();
  settle();
  stop("gameover");
  ui.LobbyOpen();
  settle();

  ui.BallShopOpen();
  settle();
  stop("ball-shop-common");
  ui.UniqueBallShopOpen();
  settle();
  stop("ball-shop-unique");
  ui.ShopClose();
  ui.DominoShopOpen();
  settle();
  stop("domino-shop");
  ui.ShopClose();
  settle();

  ui.SettingsUiOpen();
  settle();
  stop("settings");
  ui.SettingsUiClose();
  // The pop-up is switched on directly, then closed through the manager's own call.
  if (ui.ratePopUi) ui.ratePopUi->SetActive(true);
  settle();
  stop("rate");
  ui.RatePopLater();
  settle();
  ui.QuitPopOpen();
  settle();
  stop("quit");
  ui.QuitPopClose();
  settle();

  // The ticket event with three tickets held.
  if (!game.ticketEvent) return fail("no ticket event");
  auto* event = game.ticketEvent->GetComponent<TicketEventManager>();
  // Set before the event is turned on, so that it opens with the tickets in hand.
  game.userTicket = GameManager::kFullTickets;
  game.TicketEventOn();
  // A short run on purpose, to catch the covers while they are still moving; the long settle after
  // it lets them finish.
  frames(12);
  stop("ticket-event-sliding");
  settle(240);
  stop("ticket-event");
  for (int i = 0; i < 3 && event; ++i) {
    // Picks tickets 0, 4 and 8, with time after each for its effects to play out.
    event->ClickTicket(i * 4);
    settle(90);
  }
  stop("ticket-event-picked");
  game.ticketEvent->SetActive(false);
  ui.LobbyOpen();
  settle();

  // The daily bonus calendar on its first day, and its pop-up after the claim.
  if (!game.DailyBonusManager) return fail("no daily bonus");
  Object& bonus = game.DailyBonusManager->object();
  bonus.SetActive(true);
  settle();
  stop("daily-bonus");
  game.DailyBonusManager->Claim();
  settle();
  stop("daily-bonus-claimed");
  game.DailyBonusManager->DailyBonusClose();
  bonus.SetActive(false);
  settle();
  // A rate pop-up still open here would lie over the completion screen in the next stops.
  if (ui.ratePopUi && ui.ratePopUi->activeSelf()) ui.RatePopLater();

  // A rewarded ad from the completion screen.
  Admob* ads = Admob::Instance();
  if (!ads) return fail("no ads");
  ui.GameComplete();
  settle();
  ads->CallVideoRewardAd("gamecomplete");
  ads::AdSdk& sdk = ads::AdSdk::Of(engine);
  // The number of frames until the ad shows is not fixed, so this polls one frame at a time. The
  // limit of 900, 15 seconds at 60 frames a second, makes a missing ad a failure instead of an
  // endless wait.
  for (int i = 0; i < 900 && !sdk.FullScreenAdShowing(); ++i) frames(1);
  if (!sdk.FullScreenAdShowing()) return fail("the rewarded ad did not show");
  settle();
  stop("test-ad");
  // The same bounded wait covers the ad's playing time and the opening of the reward panel.
  for (int i = 0; i < 900 && !(ads->rewardedUi && ads->rewardedUi->activeSelf()); ++i) frames(1);
  if (!(ads->rewardedUi && ads->rewardedUi->activeSelf())) return fail("no reward panel after the ad");
  settle();
  stop("reward");
  return true;
}

}  // namespace cf::content
