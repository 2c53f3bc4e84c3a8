// Where interface rectangles land: anchors, pivots and the canvas scale at several screen sizes.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace cf {
namespace {

using testing::UiTest;

class UiLayout : public UiTest {};

TEST_F(UiLayout, CanvasScalesTheReferenceResolutionByWidth) {
  struct Case {
    int w, h;
    float scale;
    Vec2 size;
  };
  const Case cases[] = {
      {540, 960, 0.5f, {1080, 1920}},
      {1080, 1920, 1, {1080, 1920}},
      {1080, 2340, 1, {1080, 2340}},
      {1536, 2048, 1536.0f / 1080, {1080, 2048 * 1080.0f / 1536}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(canvas->size().x, c.size.x, 1e-2);
    EXPECT_NEAR(canvas->size().y, c.size.y, 1e-2);
  }
  // Matching height instead.
  canvas->matchWidthOrHeight = 1;
  Screen::SetSize(1536, 2048);
  EXPECT_NEAR(canvas->scaleFactor(), 2048.0f / 1920, 1e-5);
}

TEST_F(UiLayout, AnExpandingCanvasKeepsTheWholeReferenceInViewOnAnyScreen) {
  canvas->expand = true;
  struct Case {
    int w, h;
    float scale;
  };
  const Case cases[] = {
      {540, 960, 0.5f},              // 9:16: as by width
      {1170, 2532, 1170.0f / 1080},  // taller: by width, room above and below
      {1000, 1000, 1000.0f / 1920},  // wider: by height, room at the sides
      {1920, 1080, 1080.0f / 1920},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
    EXPECT_GE(canvas->size().x, 1080 - 1e-2) << c.w << "x" << c.h;
    EXPECT_GE(canvas->size().y, 1920 - 1e-2) << c.w << "x" << c.h;
  }
}

TEST_F(UiLayout, AnchorsPivotsAndSizes) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // canvas units on a 1080 x 1920 canvas
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 80}, {20, 1810, 300, 80}},
      {"bottom-right, pivot centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-100, 100}, {50, 60}, {955, 70, 50, 60}},
      {"stretched wide at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 120}, {20, 1790, 1040, 120}},
      {"stretched over everything", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
  };
  for (const Case& c : cases) {
    Object& o = engine.CreateObject(c.what, canvasObject);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    Rect r = rt.CanvasRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.what;
    // On the 540 x 960 screen it is half as large in pixels.
    Rect px = rt.ScreenRect();
    EXPECT_NEAR(px.x, c.expected.x * 0.5f, 1e-3) << c.what;
    EXPECT_NEAR(px.width, c.expected.width * 0.5f, 1e-3) << c.what;
  }
}

TEST_F(UiLayout, ChildrenFollowTheirParentsOnATallerScreen) {
  // A top bar anchored to the top keeps to the top edge on a 1080 x 2340 phone; its child sits
  // inside it.
  Object& bar = engine.CreateObject("Bar", canvasObject);
  RectTransform& br = bar.AddComponent<RectTransform>();
  br.anchorMin = Vec2(0, 1);
  br.anchorMax = Vec2(1, 1);
  br.pivot = Vec2(0.5f, 1);
  br.sizeDelta = Vec2(0, 200);
  Object& icon = engine.CreateObject("Icon", &bar);
  RectTransform& ir = icon.AddComponent<RectTransform>();
  ir.anchorMin = ir.anchorMax = Vec2(1, 0.5f);
  ir.anchoredPosition = Vec2(-100, 0);
  ir.sizeDelta = Vec2(100, 100);
  for (int h : {1920, 2340}) {
    Screen::SetSize(1080, h);
    EXPECT_NEAR(br.ScreenRect().yMax(), h, 1e-3);
    EXPECT_NEAR(ir.ScreenRect().center().y, h - 100, 1e-3);
    EXPECT_NEAR(ir.ScreenRect().center().x, 980, 1e-3);
  }
}

TEST_F(UiLayout, SafeAreaInsetsPlaceAPanelInsideTheNotch) {
  // A phone of 1080 x 2340 with 90 pixels of notch at the top and 90 at the bottom.
  Screen::SetSize(1080, 2340);
  Screen::SetSafeArea(Screen::ParseSafeArea("0,90,1080,2160"));
  Rect safe = Screen::safeArea();
  Object& panel = engine.CreateObject("Safe", canvasObject);
  RectTransform& rt = panel.AddComponent<RectTransform>();
  float s = canvas->scaleFactor();
  rt.Stretch(safe.x / s, safe.y / s, (Screen::width() - safe.xMax()) / s,
             (Screen::height() - safe.yMax()) / s);
  EXPECT_EQ(rt.ScreenRect(), safe);
  // Without the override the safe area is the whole screen.
  Screen::SetSafeArea(std::nullopt);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
}

}  // namespace
}  // namespace cf
