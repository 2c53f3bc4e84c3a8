// The interface drawn over the 3D view through real GL: pictures, labels, clipping.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/render/gl_fixture.h"

namespace cf {
namespace {

class UiPicture : public testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (HasFatalFailure()) return;
    engine->resources().SetRoot(CHAINFALL_RESOURCES_DIR);
    // The interface system draws through the renderer: it must come before it in the module list.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->resources().SetRoot(CHAINFALL_RESOURCES_DIR);
    engine->AddModule<Input>();
    engine->AddModule<UiSystem>();
    renderer = &engine->AddModule<Renderer>(nullptr);
    AddCamera(Vec3(0, 0, -5)).backgroundColor = Color{0, 0, 0, 1};
    canvasObject = &engine->CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }
  Object& Panel(const std::string& name, Object* parent, Vec2 centre, Vec2 size, Color color) {
    Object& o = engine->CreateObject(name, parent ? parent : canvasObject);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = Vec2(0, 0);
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    o.AddComponent<Image>().color = color;
    return o;
  }
  int CountBright(const ImageRgba& image, Rect px) {
    int n = 0;
    for (int y = int(px.y); y < int(px.yMax()); ++y)
      for (int x = int(px.x); x < int(px.xMax()); ++x) n += image.At(x, y).r > 128;
    return n;
  }
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UiPicture, PicturesAndLabelsLandInTheirRectangles) {
  // 270 x 480 screen: the 1080 x 1920 canvas is scaled by a quarter.
  Object& red = Panel("Red", nullptr, {200, 200}, {200, 200}, Color{1, 0, 0, 1});
  Object& half = Panel("Half", nullptr, {800, 200}, {200, 200}, Color{0, 1, 0, 1});
  half.GetComponent<Image>()->fillAmount = 0.5f;
  Object& label = engine->CreateObject("Label", canvasObject);
  RectTransform& lr = label.AddComponent<RectTransform>();
  lr.anchorMin = lr.anchorMax = Vec2(0, 0);
  lr.anchoredPosition = Vec2(540, 1200);
  lr.sizeDelta = Vec2(800, 200);
  Text& text = label.AddComponent<Text>();
  text.text = "Level 12";
  text.fontSize = 120;
  ImageRgba image = Render();
  EXPECT_EQ(image.At(50, 50), (Pixel{255, 0, 0, 255}));   // centre of the red square
  EXPECT_EQ(image.At(50, 80), (Pixel{0, 0, 0, 255}));     // above it
  EXPECT_EQ(image.At(190, 50), (Pixel{0, 255, 0, 255}));  // left half of the green square
  EXPECT_EQ(image.At(210, 50), (Pixel{0, 0, 0, 255}));    // its right half is not filled
  Rect box = lr.ScreenRect();
  int inside = CountBright(image, box);
  EXPECT_GT(inside, 200) << "the label's glyphs";
  EXPECT_LT(inside, int(box.width * box.height) / 2);
  EXPECT_EQ(CountBright(image, Rect{0, box.yMax() + 2, 270, 480 - box.yMax() - 2}), 0);
  // Hiding the objects removes them.
  red.SetActive(false);
  label.SetActive(false);
  ImageRgba after = Render();
  EXPECT_EQ(after.At(50, 50), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(CountBright(after, box), 0);
}

TEST_F(UiPicture, ScrollViewsClipTheirContent) {
  Object& view = Panel("View", nullptr, {540, 960}, {400, 400}, Color{0, 0, 1, 1});
  view.AddComponent<ScrollView>();
  Panel("Tall", &view, {0, 0}, {200, 1200}, Color{1, 0, 0, 1});  // from y -600 to 600 of the view's corner
  ImageRgba image = Render();
  // Inside the view the red child shows; below the view it is cut off.
  Rect v = view.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(image.At(int(v.x) + 5, int(v.y) + 5).r, 255);
  EXPECT_EQ(image.At(int(v.x) + 5, int(v.y) - 5), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(image.At(int(v.x) + 5, int(v.y) + 5).b, 0);
  EXPECT_EQ(image.At(int(v.xMax()) - 5, int(v.y) + 5), (Pixel{0, 0, 255, 255}));
}

}  // namespace
}  // namespace cf

namespace cf {
namespace {

TEST(UiModules, TheInterfaceMayOutliveTheRenderer) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  Log log;
  WindowSettings ws;
  ws.visible = false;
  auto window = Window::Create(ws, log);
  ASSERT_TRUE(window);
  {
    // Added the other way round: the renderer goes first when the engine is torn down.
    Engine engine;
    engine.AddModule<Renderer>(nullptr);
    engine.AddModule<UiSystem>();
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
  }
  SUCCEED();
}

}  // namespace
}  // namespace cf
