// How a shot feels: the guide line shows the strength, the first strike sparks and knocks, the
// completion counts its dia up, and the test banner makes way for a full-screen ad.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/feel.h"
#include "economy/admob.h"
#include "engine/platform/ads.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "tests/shell/shell_world.h"

namespace cf {
namespace {

using shell_test::ShellWorld;
using shell_test::WorldSetup;

// Strength is read from the line itself rather than from any number the game keeps. Widths must
// rise strictly from soft to firm to full, while colour is compared only at the two ends.
TEST(ShotFeel, TheGuideLineGrowsWiderAndHotterWithTheStrength) {
  ShellWorld world(WorldSetup::WithScreen(540, 960, std::nullopt));
  world.Frame(30);
  Object* ball = world.engine->FindWithTag("Player");
  ASSERT_TRUE(ball);
  auto* look = ball->GetComponent<content::GuideLook>();
  ASSERT_TRUE(look && look->line);
  const Vec2 from(world.game().cameraPos);
  world.Touch(from, true);
  struct Reading {
    float width;
    Color colour;
  };
  // The pull is measured straight down from the camera's position, where the touch began. Width
  // and colour are copied out, so a later pull cannot change an earlier reading.
  auto aimAt = [&](float pull) {
    world.Touch(from + Vec2(0, -pull), true);
    world.Touch(from + Vec2(0, -pull), true);
    return Reading{look->line->width, look->line->color};
  };
  // Declarators are initialised left to right, so the finger moves 30, then 70, then 200 away
  // within one unbroken drag.
  const Reading soft = aimAt(30), firm = aimAt(70), full = aimAt(200);
  EXPECT_LT(soft.width, firm.width);
  EXPECT_LT(firm.width, full.width);
  EXPECT_NEAR(full.width, look->fullWidth, 1e-5) << "past full strength the line stops growing";
  // Soft is cool (more blue than red), full is hot (more red than blue).
  EXPECT_GT(soft.colour.b, soft.colour.r);
  EXPECT_GT(full.colour.r, full.colour.b);
  EXPECT_TRUE(look->line->enabled());
}

TEST(ShotFeel, TheFirstDominoStruckSparksAndKnocksOnce) {
  ShellWorld world(WorldSetup::WithScreen(540, 960, std::nullopt));
  world.Frame(30);
  Object* ball = world.engine->FindWithTag("Player");
  ASSERT_TRUE(ball);
  auto* strike = ball->GetComponent<content::StrikeSpark>();
  ASSERT_TRUE(strike && strike->spark && strike->flash);
  // Taken before the shot, so that the count below leaves out any sound played while the level was
  // starting.
  const size_t mark = world.Mark();
  world.Shot(0, -150);  // level 1's straight shot into its row of dominos
  // Stops as soon as the strike is seen, since the checks that follow look at the spark while it
  // is still alive.
  ASSERT_TRUE(world.RunUntil([&] { return strike->struck(); }, 3));
  EXPECT_TRUE(strike->spark->isPlaying());
  EXPECT_FALSE(strike->spark->particles().empty());
  // The spark is where the ball met the domino, above the floor.
  EXPECT_GT(strike->spark->transform().position().y, ball->transform().position().y);
  // The result is not asserted: the wait only gives further dominos time to be hit, so that a
  // second knock would show up in the count.
  world.RunUntil([&] { return world.game().playCompleteCount >= 5; }, 5);
  const auto effects = world.EffectsSince(mark);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), std::string("Sound/Obstacle")), 1)
      << "one knock, at the first domino only";
}

TEST(ShotFeel, TheCompletionCountsItsDiaUpFromNothing) {
  ShellWorld world(WorldSetup::WithScreen(540, 960, std::nullopt));
  // Must be set before GameComplete. With 3 here the text has to end at 23, so this count is not
  // the whole of what is shown.
  world.game().gameDiaCount = 3;
  world.ui().GameComplete();
  // Found by position: reordering the children of the completion screen breaks this lookup.
  Text* won = world.ui().gameCompleteUi->GetChild(3)->GetComponent<Text>();
  world.Frame(6);
  // After six frames the count must be strictly between its ends, which rules out both a text
  // stuck at 0 and one that jumps straight to 23. stoi throws if the text does not begin with a
  // number.
  const int early = std::stoi(won->text);
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 23);
  world.Frame(60);
  EXPECT_EQ(won->text, "23");
}

TEST(TestAdViews, TheBannerShowsWhileUpAndMakesWayForAFullScreenAd) {
  WorldSetup setup = WorldSetup::WithScreen(540, 960, std::nullopt);
  // Held back so that the ad module and the test ad units are in place before the game starts.
  setup.start = false;
  ShellWorld world(setup);
  auto& sdk = world.engine->AddModule<ads::SimulatedAdSdk>();
  world.engine->GetModule<BuildSettingsModule>()->settings.testAdUnits = {"app", "banner", "interstitial",
                                                                          "rewarded"};
  world.Start();
  world.Frame(90);
  Object* banner = world.engine->Find("TestBanner");
  ASSERT_TRUE(banner) << "shown once the banner is up";
  ASSERT_TRUE(sdk.bannerUp());
  Admob::Instance()->CallVideoRewardAd("skip");
  ASSERT_TRUE(world.RunUntil([&] { return sdk.FullScreenAdShowing(); }, 5));
  // The views get two frames to follow the ad's state before they are looked at, and one more
  // after it closes.
  world.Frame(2);
  // The same object is checked again after the ad, so the banner has to be switched off here and
  // not destroyed.
  EXPECT_FALSE(banner->activeSelf());
  Object* page = world.engine->Find("TestAd");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->GetChild(0)->GetChild(2)->GetComponent<Text>()->text, "Rewarded video test ad");
  ASSERT_TRUE(world.RunUntil([&] { return !sdk.FullScreenAdShowing(); }, 10));
  world.Frame();
  EXPECT_TRUE(banner->activeSelf());
}

}  // namespace
}  // namespace cf
