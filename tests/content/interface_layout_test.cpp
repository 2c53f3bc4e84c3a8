// The game's interface as a player sees it, screen by screen and state by state, on four phone
// sizes (one with a notch and a home bar): no two texts or controls overlap (a label on its own
// button is fine), nothing leaves the safe area, and every text fits its box.
#include <gtest/gtest.h>

#include <functional>

#include "economy/admob.h"
#include "economy/daily_bonus_manager.h"
#include "economy/ticket_event_manager.h"
#include "engine/platform/ads.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/ui.h"
#include "tests/shell/shell_world.h"

namespace cf {
namespace {

using shell_test::ShellWorld;
using shell_test::WorldSetup;

struct Phone {
  int width, height;
  std::optional<Rect> safeArea;  // pixels from the bottom left
};

const Phone kPhones[] = {
    {540, 960, std::nullopt},
    {720, 1280, std::nullopt},
    {1080, 1920, std::nullopt},
    {1170, 2532, Rect{0, 102, 1170, 2532 - 102 - 141}},  // a notch at the top, a home bar below
};

class InterfaceLayout : public ::testing::TestWithParam<Phone> {
 protected:
  void SetUp() override {
    WorldSetup setup = WorldSetup::WithScreen(GetParam().width, GetParam().height, GetParam().safeArea);
    setup.start = false;
    world = std::make_unique<ShellWorld>(setup);
    // The test ad units of a development build, so the simulated network serves its ads.
    world->engine->GetModule<BuildSettingsModule>()->settings.testAdUnits = {"app", "banner", "interstitial",
                                                                             "rewarded"};
    world->engine->AddModule<ads::SimulatedAdSdk>();
    world->engine->AddModule<UiSystem>();
    world->Start();
    Settle();
  }
  void TearDown() override { world.reset(); }

  // Long enough for a screen's fade and the game's own short waits.
  void Settle(int frames = 30) { world->Frame(frames); }

  // Checks what is on the screen now; `state` names it in the failure.
  void Check(const std::string& state) {
    auto* ui = UiSystem::Of(*world->engine);
    const Rect safe = Screen::safeArea();
    auto problems = CheckLayout(*world->engine, *ui, safe);
    std::string all;
    for (const auto& p : problems) all += "  " + p.what + "\n";
    EXPECT_TRUE(problems.empty()) << GetParam().width << "x" << GetParam().height << ", " << state << ":\n"
                                  << all;
    ++checked;
  }

  std::unique_ptr<ShellWorld> world;
  int checked = 0;
};

TEST_P(InterfaceLayout, EveryScreenInEachOfItsStatesIsClearAndInsideTheSafeArea) {
  UiManager& ui = world->ui();
  GameManager& game = world->game();
  Check("lobby");

  ui.GameOpen();
  Settle();
  Check("game");

  ui.GameComplete();
  Settle(60);
  Check("completion");

  ui.GameOver();
  Settle();
  Check("game over");
  ui.LobbyOpen();
  Settle();

  ui.BallShopOpen();
  Settle();
  Check("ball shop, common balls");
  ui.UniqueBallShopOpen();
  Settle();
  Check("ball shop, unique balls");
  ui.ShopClose();
  ui.DominoShopOpen();
  Settle();
  Check("domino shop");
  ui.ShopClose();
  Settle();

  ui.SettingsUiOpen();
  Settle();
  Check("settings");
  ui.SettingsUiClose();
  ui.ratePopUi->SetActive(true);
  Settle();
  Check("rate pop-up");
  ui.RatePopLater();
  Settle();

  // The ticket event with three tickets held: before and after its covers slide in, and after
  // the picks.
  game.userTicket = GameManager::kFullTickets;
  game.TicketEventOn();
  world->Frame(2);
  Check("ticket event, covers sliding in");
  Settle(240);
  Check("ticket event, board ready");
  ASSERT_TRUE(game.ticketEvent);
  auto* event = game.ticketEvent->GetComponent<TicketEventManager>();
  for (int i = 0; i < 3; ++i) {
    event->ClickTicket(i * 4);
    Settle(90);
  }
  Check("ticket event, tickets picked");
  game.ticketEvent->SetActive(false);
  ui.LobbyOpen();
  Settle();

  // The daily bonus calendar, on the first day and after the claim (the pop-up).
  ASSERT_TRUE(game.DailyBonusManager);
  Object* bonus = &game.DailyBonusManager->object();
  bonus->SetActive(true);
  Settle();
  Check("daily bonus calendar");
  bonus->GetComponent<DailyBonusManager>()->Claim();
  Settle();
  Check("daily bonus pop-up");
  bonus->GetComponent<DailyBonusManager>()->DailyBonusClose();
  bonus->SetActive(false);
  Settle();
  if (ui.ratePopUi->activeSelf()) {
    Check("rate pop-up after the daily bonus");
    ui.RatePopLater();
  }

  // A rewarded ad: the cover, the test ad page while it plays, then the reward panel.
  Admob* ads = Admob::Instance();
  ASSERT_TRUE(ads);
  ui.GameComplete();
  Settle();
  ads->CallVideoRewardAd("gamecomplete");
  world->Frame(5);
  Check("asking for a rewarded ad");
  for (int i = 0; i < 600 && !ads::AdSdk::Of(*world->engine).FullScreenAdShowing(); ++i) world->Frame();
  Settle();
  Check("test ad page");
  for (int i = 0; i < 600 && !ads->rewardedUi->activeSelf(); ++i) world->Frame();
  std::string log;
  for (const auto& l : world->engine->log().Lines()) log += l.text + "\n";
  ASSERT_TRUE(ads->rewardedUi->activeSelf()) << log;
  Settle();
  Check("reward panel");
}

INSTANTIATE_TEST_SUITE_P(Phones, InterfaceLayout, ::testing::ValuesIn(kPhones),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cf
