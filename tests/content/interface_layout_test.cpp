// The game's interface as a player sees it, screen by screen and state by state, on four phone
// sizes (one with a notch and a home bar): no two texts or controls overlap (a label on its own
// button is fine), nothing leaves the safe area, and every text fits its box.
#include <gtest/gtest.h>

#include <functional>

#include "content/screen_tour.h"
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
  }

  std::unique_ptr<ShellWorld> world;
};

TEST_P(InterfaceLayout, EveryScreenInEachOfItsStatesIsClearAndInsideTheSafeArea) {
  std::vector<std::string> stops;
  std::string error;
  const bool toured = content::TourScreens(
      *world->engine, [&](int n) { world->Frame(n); },
      [&](const std::string& name) {
        stops.push_back(name);
        Check(name);
      },
      &error);
  EXPECT_TRUE(toured) << error;
  EXPECT_EQ(stops.size(), 17u);
}

INSTANTIATE_TEST_SUITE_P(Phones, InterfaceLayout, ::testing::ValuesIn(kPhones),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cf
