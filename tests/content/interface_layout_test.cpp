// The game's interface as a player sees it, screen by screen and state by state, on four phone
// sizes (one with a notch and a home bar): no two texts or controls overlap (a label on its own
// button is fine), nothing leaves the safe area, and every text fits its box.
#include <gtest/gtest.h>

#include <functional>

#include "content/field.h"
#include "content/screen_tour.h"
#include "engine/platform/ads.h"
#include "engine/render/camera.h"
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
    {1000, 1000, std::nullopt},                          // a desktop window made wide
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

  // Whether the rectangle covers any of the convex screen polygon (the field as the camera sees it).
  static bool Covers(const Rect& r, const std::vector<Vec2>& polygon) {
    auto inside = [&](Vec2 p) {
      bool allLeft = true, allRight = true;
      for (size_t i = 0; i < polygon.size(); ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        allLeft &= cross >= 0;
        allRight &= cross <= 0;
      }
      return allLeft || allRight;
    };
    for (Vec2 c : {Vec2(r.x, r.y), Vec2(r.xMax(), r.y), Vec2(r.x, r.yMax()), Vec2(r.xMax(), r.yMax())})
      if (inside(c)) return true;
    for (Vec2 p : polygon)
      if (r.Contains(p)) return true;
    return false;
  }

  // In the lobby and in play nothing of the interface lies over the floor inside the fences.
  void CheckFieldClear(const std::string& state) {
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    std::vector<Vec2> field;
    // The floor as the player sees it: the near fence hides its near edge, so on that side it ends at
    // the fence's top.
    for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const float y = corner.y < 0 ? field::kFloorTop + field::kFenceHeight : field::kFloorTop;
      Vec3 p = camera->WorldToScreenPoint(
          Vec3(corner.x * field::kFieldHalfWidth, y, corner.y * field::kFieldHalfDepth));
      field.emplace_back(p.x, p.y);
    }
    for (const LayoutElement& e : VisibleElements(*world->engine, *UiSystem::Of(*world->engine)))
      EXPECT_FALSE(Covers(e.pixels, field)) << GetParam().width << "x" << GetParam().height << ", " << state
                                            << ": " << e.name << " lies over the field";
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
        if (name == "lobby" || name == "game") CheckFieldClear(name);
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
