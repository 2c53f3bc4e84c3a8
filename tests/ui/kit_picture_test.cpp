// The interface kit's shapes and pictures through real GL: rounded, shaded boxes and vector icons
// stay sharp at every size, a pressed button shrinks, a screen fades in.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/input.h"
#include "engine/render/svg_picture.h"
#include "engine/ui/ui.h"
#include "tests/render/gl_fixture.h"

namespace cf {
namespace {

class UiKitPicture : public testing::GlTest {
 protected:
  void SetUp() override { Make(270, 480); }
  void Make(int w, int h) {
    engine.reset();
    window.reset();
    width = w;
    height = h;
    GlTest::SetUp();
    if (HasFatalFailure()) return;
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->resources().SetRoot(CHAINFALL_RESOURCES_DIR);
    input = &engine->AddModule<Input>();
    engine->AddModule<UiSystem>();
    renderer = &engine->AddModule<Renderer>(nullptr);
    AddCamera(Vec3(0, 0, -5)).backgroundColor = Color{0, 0, 0, 1};
    canvasObject = &engine->CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
  }
  // Centred on (x, y) in canvas units, w x h.
  Image& Box(Vec2 centre, Vec2 size, Color color, Object* parent = nullptr) {
    Object& o = engine->CreateObject("Box", parent ? parent : canvasObject);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = Vec2(0, 0);
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    Image& image = o.AddComponent<Image>();
    image.color = color;
    return image;
  }
  // Pixels of the edge ramp: how many pixels along the row from outside to inside are neither the
  // background nor the fill.
  static int Ramp(const ImageRgba& image, int y, int x0, int x1, uint8_t fill) {
    int n = 0;
    for (int x = x0; x < x1; ++x) {
      uint8_t r = image.At(x, y).r;
      n += r > 8 && r < fill - 8;
    }
    return n;
  }
  Input* input = nullptr;
  Object* canvasObject = nullptr;
};

TEST_F(UiKitPicture, RoundedBoxesHaveSoftCornersAndSharpEdgesAtEverySize) {
  // The same box at two screen sizes: the corners are cut round and the straight edges stay one
  // pixel soft, however large the box is drawn.
  for (int w : {270, 1080}) {
    Make(w, w * 16 / 9);
    ASSERT_FALSE(HasFatalFailure());
    Image& box = Box({540, 960}, {800, 400}, Color{0.8f, 0.8f, 0.8f, 1});
    box.cornerRadius = 100;
    const float s = w / 1080.0f;
    ImageRgba image = Render();
    const int left = int(140 * s), bottom = int(760 * s), cx = w / 2, cy = int(960 * s);
    EXPECT_GT(image.At(cx, cy).r, 150) << w;                                 // inside
    EXPECT_LT(image.At(left + 2, bottom + 2).r, 10) << "corner cut, " << w;  // the cut-away corner
    EXPECT_GT(image.At(left + 2, cy).r, 150) << "straight edge, " << w;
    EXPECT_LE(Ramp(image, cy, left - 4, left + 6, image.At(cx, cy).r), 2) << w;
  }
}

TEST_F(UiKitPicture, ShadeLightsTheTopAndBordersLineTheEdge) {
  Image& box = Box({540, 960}, {800, 800}, Color{0.5f, 0.5f, 0.5f, 1});
  box.cornerRadius = 40;
  box.shade = 0.4f;
  box.border = 16;
  box.borderColor = Color{0, 0, 1, 1};
  ImageRgba image = Render();
  const int cx = width / 2, top = int((960 + 300) / 4.0f), bottom = int((960 - 300) / 4.0f);
  EXPECT_GT(image.At(cx, top).r, image.At(cx, bottom).r + 20);
  // The border: blue at the very edge, grey inside.
  const int edge = int((540 - 400) / 4.0f) + 2;
  EXPECT_GT(image.At(edge, 240).b, 200);
  EXPECT_LT(image.At(edge, 240).r, 40);
  EXPECT_GT(image.At(edge + 10, 240).r, 60);
}

TEST_F(UiKitPicture, VectorIconsAreDrawnAtTheSizeShown) {
  // The close icon (a white cross) drawn small and large: its centre is white and its corners
  // clear at both sizes, and the large one is drawn from a picture as large as it is shown.
  for (float side : {120.0f, 960.0f}) {
    Image& icon = Box({540, 960}, {side, side}, Color{1, 1, 1, 1});
    icon.sprite = "Icons/Close";
    ImageRgba image = Render();
    const float px = side / 4;
    const int cx = width / 2, cy = 240;
    EXPECT_GT(image.At(cx, cy).r, 200) << side;
    EXPECT_LT(image.At(cx, cy + int(px * 0.4f)).r, 30) << "between the arms, " << side;
    auto tex = renderer->LoadTexture(*engine, "Icons/Close", int(px), int(px));
    ASSERT_TRUE(tex);
    EXPECT_GE(tex->width(), int(px));
    EXPECT_LE(tex->width(), int(px) + 4);
    icon.object().SetActive(false);
  }
  EXPECT_TRUE(renderer->IsVectorPicture(*engine, "Icons/Gem"));
  EXPECT_FALSE(renderer->IsVectorPicture(*engine, "Sprites/Dia"));
}

TEST(UiKitIcons, EveryShippedIconDrawsAndLeavesItsCornersClear) {
  // Each vector picture in resources/Icons draws into a 64 x 64 picture with some ink and does not
  // fill the whole square (a broken file or a lost viewBox would).
  int icons = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(CHAINFALL_RESOURCES_DIR) / "Icons")) {
    if (entry.path().extension() != ".svg") continue;
    ++icons;
    std::string why;
    auto image = RasteriseSvg(entry.path(), 64, 64, &why);
    ASSERT_TRUE(image) << entry.path() << ": " << why;
    int ink = 0;
    for (size_t i = 3; i < image->rgba.size(); i += 4) ink += image->rgba[i] > 128;
    EXPECT_GT(ink, 64 * 64 / 20) << entry.path().filename();
    EXPECT_LT(ink, 64 * 64 * 95 / 100) << entry.path().filename();
  }
  EXPECT_GE(icons, 20);
  std::string why;
  EXPECT_FALSE(
      RasteriseSvg(std::filesystem::path(CHAINFALL_RESOURCES_DIR) / "Icons" / "Missing.svg", 64, 64, &why));
  EXPECT_FALSE(why.empty());
}

TEST_F(UiKitPicture, APressedButtonShrinksAndAShownScreenFadesIn) {
  Image& button = Box({540, 960}, {800, 800}, Color{1, 1, 1, 1});
  button.object().AddComponent<Button>().pressedColor = Color{1, 1, 1, 1};
  const int edge = int((540 - 400) / 4.0f) + 3;
  EXPECT_GT(Render().At(edge, 240).r, 200);
  input->InjectPointer(Vec2(135, 240), true);
  EXPECT_LT(Render().At(edge, 240).r, 10) << "pressed: drawn smaller, its edge moved in";
  input->InjectPointer(Vec2(135, 240), false);
  Render();

  Object& screen = button.object();
  auto& fade = screen.AddComponent<FadeIn>();
  screen.SetActive(false);
  screen.SetActive(true);
  const int first = Render().At(135, 240).r;
  EXPECT_LT(first, 128) << "just shown: mostly see-through";
  for (int i = 0; i < 14; ++i) Render();
  EXPECT_EQ(fade.progress(), 1.0f);
  EXPECT_GT(Render().At(135, 240).r, 250);
}

}  // namespace
}  // namespace cf
