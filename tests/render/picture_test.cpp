// Pictures drawn through real GL (SDL's offscreen driver): what is drawn where, glow, bands, files.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/render/gl_fixture.h"

namespace cf {
namespace {

using testing::GlTest;

// Draws small scenes through the renderer and checks single pixels or whole-picture checksums.
// Most tests build a scene with AddCamera and AddBox, call Render, which steps one engine frame
// and reads the pixels back, and use WorldToScreenPoint to find where an object should appear.
// Settings changed between two Render calls show in the second picture, which is how the
// before-and-after comparisons work. Rows count from the bottom in both screen points and images,
// so no flip is needed.
class RenderPicture : public GlTest {};

// Compares channels with each other instead of with an exact colour, so shading may darken the box
// without failing the test: (130, 60, 60) passes, (130, 70, 60) does not because 2 * 70 exceeds
// 130.
bool Reddish(Pixel p) {
  return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b;
}

TEST_F(RenderPicture, ABoxShowsItsColourAtItsProjectedPixel) {
  Camera& cam = AddCamera(Vec3(0, 3, -6), Vec3(25, 0, 0));
  MeshRenderer& box = AddBox(Vec3(0.8f, 0.5f, 0), Material{Color{0.9f, 0.1f, 0.1f, 1}});
  ImageRgba image = Render();
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  Vec3 at = cam.WorldToScreenPoint(box.transform().position());
  Pixel p = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_TRUE(Reddish(p)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
  // The top-left corner is empty sky: the camera's background.
  Pixel sky = image.At(2, height - 3);
  // 0.1 * 255 is 25.5 and 0.2 * 255 is 51; the margin of 2 absorbs rounding to whole levels.
  EXPECT_NEAR(sky.r, 0.1 * 255, 2);
  EXPECT_NEAR(sky.b, 0.2 * 255, 2);
  // Hidden, the box is gone.
  box.SetEnabled(false);
  ImageRgba without = Render();
  EXPECT_FALSE(Reddish(without.At(static_cast<int>(at.x), static_cast<int>(at.y))));
}

TEST_F(RenderPicture, AntialiasingSmoothsEdgesOnly) {
  Camera& cam = AddCamera(Vec3(0, 0, -5));
  cam.backgroundColor = Color{0, 0, 0, 1};
  MeshRenderer& box = AddBox(Vec3(0), Material(Color{1, 0, 0, 1}));
  box.transform().SetRotation(Euler(Vec3(0, 0, 20)));  // slanted edges
  renderer->antialiasing = 1;
  ImageRgba hard = Render();
  renderer->antialiasing = 4;
  ImageRgba smooth = Render();
  Vec3 c = cam.WorldToScreenPoint(Vec3(0));
  // The centre lies well inside the box, where every sample of the pixel is covered, so smoothing
  // must leave it exactly as it was.
  EXPECT_EQ(hard.At(int(c.x), int(c.y)), smooth.At(int(c.x), int(c.y)));
  // Along a row through the box, the hard picture jumps from black to the box's red; the smoothed
  // one has in-between pixels at the edges.
  auto between = [&](const ImageRgba& image) {
    int n = 0;
    for (int y = int(c.y) - 20; y < int(c.y) + 20; ++y)
      for (int x = 0; x < width; ++x) {
        Pixel p = image.At(x, y);
        // Adds 1 for a pixel darker than the box's red but brighter than black. Each of the 40
        // rows crosses the box's left and right edge, so there are about 80 places where such a
        // pixel can appear.
        n += p.g == 0 && p.r > 10 && p.r < 120;
      }
    return n;
  };
  EXPECT_GT(between(smooth), between(hard) + 20);
  EXPECT_NE(hard.Checksum(), smooth.Checksum());
}

TEST_F(RenderPicture, TheSameSceneDrawsTheSamePixels) {
  AddCamera(Vec3(0, 3, -6), Vec3(25, 0, 0));
  AddBox(Vec3(0, 0.5f, 0), Material::Glow({0.2f, 0.6f, 1, 1}, {0.2f, 0.6f, 1, 1}, 1.5f));
  Object& floor = engine->CreateObject("Floor");
  floor.AddComponent<MeshRenderer>(Mesh::Plane(), Material{Color{0.8f, 0.8f, 0.8f, 1}}).castShadows = false;
  // The two pictures are one engine frame apart, so equal checksums also show that the passing of
  // time alone does not alter a still scene.
  uint64_t first = Render().Checksum();
  uint64_t second = Render().Checksum();
  EXPECT_EQ(first, second);
}

TEST_F(RenderPicture, GlowChangesThePictureOnlyAroundWhatGlows) {
  Camera& cam = AddCamera(Vec3(0, 0, -8));
  MeshRenderer& glowing =
      AddBox(Vec3(-1.2f, 0, 0), Material::Glow({1, 0.3f, 0.1f, 1}, {1, 0.3f, 0.1f, 1}, 2.0f));
  MeshRenderer& plain = AddBox(Vec3(1.2f, 2.5f, 0), Material{Color{0.3f, 0.9f, 0.3f, 1}}, Vec3(0.6f));
  renderer->glowEnabled = false;
  ImageRgba off = Render();
  renderer->glowEnabled = true;
  ImageRgba on = Render();
  Vec3 g = cam.WorldToScreenPoint(glowing.transform().position());
  Vec3 p = cam.WorldToScreenPoint(plain.transform().position());
  // Just outside the glowing box its bloom brightens the background.
  int haloX = static_cast<int>(cam.WorldToScreenPoint(Vec3(-1.2f - 0.65f, 0, -0.5f)).x);
  // haloX lies 0.65 left of the box's centre, 0.15 beyond its half width of 0.5. It is projected
  // at the front face (z -0.5), where the outline is widest, so the sample falls on background and
  // not on the box.
  Pixel haloOff = off.At(haloX, static_cast<int>(g.y)), haloOn = on.At(haloX, static_cast<int>(g.y));
  EXPECT_GT(haloOn.r, haloOff.r + 10);
  // Far from it (the plain box and the sky around it) nothing changes.
  for (int dx : {-20, 0, 20})
    for (int dy : {-20, 0, 20}) {
      int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
      // Nine samples, the plain box's centre and points 20 pixels around it, must match exactly,
      // so not even one level of bloom may reach them.
      EXPECT_EQ(off.At(x, y), on.At(x, y)) << x << "," << y;
    }
}

TEST_F(RenderPicture, BandsOutsideTheViewportKeepTheBandColour) {
  Camera& cam = AddCamera(Vec3(0, 0, -5));
  cam.viewport = Rect{0, 0.125f, 1, 0.75f};
  cam.backgroundColor = Color{0, 0, 1, 1};
  renderer->bandColor = Color{0, 0, 0, 1};
  ImageRgba image = Render();
  // On a 480 pixel high screen the viewport covers rows 60 to 420. Rows 2 and 477 are in the
  // bands; rows 240 and 62 are inside, the last just above the lower edge. A GL clear is limited
  // by the scissor box and not by the viewport, so this also catches a blue clear that spills into
  // the bands.
  EXPECT_EQ(image.At(width / 2, 2), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(image.At(width / 2, height - 3), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(image.At(width / 2, height / 2), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(image.At(width / 2, static_cast<int>(height * 0.125f) + 2), (Pixel{0, 0, 255, 255}));
}

TEST_F(RenderPicture, LinesAndParticlesShowUp) {
  Camera& cam = AddCamera(Vec3(0, 0, -5));
  cam.backgroundColor = Color{0, 0, 0, 1};
  Object& guide = engine->CreateObject("Guide");
  LineRenderer& line = guide.AddComponent<LineRenderer>();
  line.width = 0.1f;
  line.color = Color{1, 1, 0, 1};
  line.SetPositionCount(3);
  line.SetPosition(0, Vec3(-1.5f, -1, 0));
  line.SetPosition(1, Vec3(0, -1, 0));
  line.SetPosition(2, Vec3(0, 1, 0));
  Object& sparks = engine->CreateObject("Sparks");
  sparks.transform().SetPosition(Vec3(1.5f, 1.5f, 0));
  ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
  ps.color = Color{0, 1, 1, 1};
  // Without speed or gravity the particles stay at the emitter, so the pixel to test is known in
  // advance.
  ps.startSpeed = 0;
  ps.gravity = 0;
  ps.startSize = 0.3f;
  ps.Play();
  ImageRgba image = Render();
  Vec3 mid = cam.WorldToScreenPoint(Vec3(-0.75f, -1, 0));
  Pixel l = image.At(static_cast<int>(mid.x), static_cast<int>(mid.y));
  EXPECT_GT(l.r, 200);
  EXPECT_GT(l.g, 200);
  EXPECT_LT(l.b, 60);
  // The first probe was on the horizontal segment; this one is on the vertical segment, so both
  // parts of the bent line are checked.
  Vec3 up = cam.WorldToScreenPoint(Vec3(0, 0.5f, 0));
  EXPECT_GT(image.At(static_cast<int>(up.x), static_cast<int>(up.y)).r, 200);
  Vec3 spark = cam.WorldToScreenPoint(Vec3(1.5f, 1.5f, 0));
  Pixel s = image.At(static_cast<int>(spark.x), static_cast<int>(spark.y));
  EXPECT_GT(s.g, 150);
  EXPECT_GT(s.b, 150);
  line.SetEnabled(false);
  ImageRgba hidden = Render();
  EXPECT_LT(hidden.At(static_cast<int>(mid.x), static_cast<int>(mid.y)).r, 40);
}

TEST_F(RenderPicture, ScreenshotsAreWrittenAsPngWithTheFramePixels) {
  AddCamera(Vec3(0, 3, -6), Vec3(25, 0, 0));
  AddBox(Vec3(0, 0.5f, 0), Material{Color{0.9f, 0.6f, 0.1f, 1}});
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cf_shot_" + std::to_string(getpid()));
  std::filesystem::path file = dir / "sub" / "frame.png";
  // The request has to come before Render, because the frame drawn there is the one that gets
  // saved. The folders do not exist yet and must be made on the way.
  renderer->RequestScreenshot(file);
  ImageRgba drawn = Render();
  ASSERT_TRUE(std::filesystem::exists(file));
  auto loaded = LoadPng(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, width);
  EXPECT_EQ(loaded->height, height);
  // PNG is lossless, so the file is held to the exact pixels and not to a tolerance.
  EXPECT_EQ(loaded->Checksum(), drawn.Checksum());
  // A folder that cannot be made gives a log line and no crash.
  EXPECT_FALSE(renderer->SaveScreenshot("/proc/forbidden/x.png", *engine));
  EXPECT_TRUE(engine->log().Contains("cannot write"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cf
