// Materials, meshes, lines and particles without drawing.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace cf {
namespace {

// Checks the data behind the pictures: material properties and their glow, mesh geometry, line
// points, particle bursts and the safe area. Nothing here opens a window or adds a renderer.
// Components are created on a local Engine and read back directly, and only the particle test
// steps frames, since its particles have to move and die. Meshes are judged by bounds, normals and
// enclosed volume instead of by their vertex lists.
TEST(RenderMaterial, EveryRendererOwnsItsInstance) {
  Engine engine;
  Template domino{
      "Domino", true, [](Object& root) {
        root.AddComponent<MeshRenderer>(Mesh::Box(), Material::Glow({1, 1, 1, 1}, {1, 0, 0, 1}, 0.2f));
      }};
  Object* a = engine.Instantiate(&domino);
  Object* b = engine.Instantiate(&domino);
  Material& ma = a->GetComponent<MeshRenderer>()->material();
  ma.SetColor("_GlowColor", Color{0, 1, 0, 1});
  ma.SetFloat("_GlowPower", 2.5f);
  // "_Color" is another way to reach the plain color field, as the last check on ma shows.
  ma.SetColor("_Color", Color{0.5f, 0.5f, 0.5f, 1});
  const Material& mb = b->GetComponent<MeshRenderer>()->material();
  EXPECT_EQ(mb.GetColor("_GlowColor"), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(mb.GetFloat("_GlowPower"), 0.2f);
  EXPECT_EQ(mb.color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(ma.color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(RenderMaterial, NamedPropertiesAndEmission) {
  Material m;
  EXPECT_EQ(m.GetColor("_GlowTextureColor"), Color{});
  EXPECT_FLOAT_EQ(m.GetFloat("_GlowTextureStrengh"), 0);
  // Asked after the GetFloat above on purpose: reading an unset property gives 0 but must not
  // create it.
  EXPECT_FALSE(m.HasFloat("_GlowTextureStrengh"));
  // A standard material never glows, whatever its properties say.
  m.SetColor(kGlowColor, {1, 1, 1, 1});
  m.SetFloat(kGlowPower, 1);
  EXPECT_EQ(GlowEmission(m), Vec3(0));
  m.shader = Shader::Glow;
  EXPECT_EQ(GlowEmission(m), Vec3(1));
  m.SetColor(kGlowTextureColor, {0, 0, 1, 1});
  m.SetFloat(kGlowTextureStrength, 4);
  // Strength 4 with pure blue raises only the blue channel, and by 1, not by 4: (1, 1, 1) becomes
  // (1, 1, 2).
  EXPECT_EQ(GlowEmission(m), Vec3(1, 1, 2));
  // Negative settings do not darken.
  m.SetFloat(kGlowPower, -3);
  m.SetFloat(kGlowTextureStrength, -3);
  EXPECT_EQ(GlowEmission(m), Vec3(0));
}

// Sum over triangles of the signed volume: positive for a closed mesh wound outwards.
float SignedVolume(const Mesh& m) {
  float v = 0;
  // Takes three indices per triangle, so the index count must be a multiple of 3.
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    // a·(b×c)/6 is the signed volume of the tetrahedron between the triangle and the origin. Over
    // a closed mesh the parts outside it cancel: a 1 x 2 x 3 box sums to 6, or to -6 if wound
    // inwards.
    v += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  return v;
}

TEST(RenderMesh, ShapesAreClosedOutwardAndSizedLikeTheirColliders) {
  struct Shape {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 size;
    float volume;
    // A fraction of the volume, not an absolute amount, because flat facets only approximate a
    // curved surface. For the sphere, 0.02 of 0.524 allows about 0.01.
    float tolerance;
  };
  const float pi = 3.14159265f;
  // The rounded box's inner box is the size less 2r on each side: 0.8 x 1.8 x 0.3, edges summing
  // to 2.9, for a total of about 0.971. The capsule's height of 2 includes its caps, which leaves
  // a cylinder 1 tall plus one whole sphere of radius 0.5, about 1.309.
  const Shape shapes[] = {
      {"box", Mesh::Box(Vec3(1, 2, 3)), {1, 2, 3}, 6, 1e-4f},
      // The inner box grown by a sphere of the radius: abc + 2r(ab+bc+ca) + πr²(a+b+c) + 4/3πr³.
      {"rounded box",
       Mesh::RoundedBox(Vec3(1, 2, 0.5f), 0.1f),
       {1, 2, 0.5f},
       0.8f * 1.8f * 0.3f + 0.2f * (0.8f * 1.8f + 1.8f * 0.3f + 0.3f * 0.8f) + pi * 0.01f * 2.9f +
           4.0f / 3 * pi * 0.001f,
       0.01f},
      {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}, 4.0f / 3 * pi * 0.125f, 0.02f},
      {"cylinder", Mesh::Cylinder(0.5f, 2), {1, 2, 1}, pi * 0.25f * 2, 0.02f},
      {"capsule", Mesh::Capsule(0.5f, 2), {1, 2, 1}, pi * 0.25f * 1 + 4.0f / 3 * pi * 0.125f, 0.03f},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    Bounds b = s.mesh->bounds();
    EXPECT_NEAR(b.size().x, s.size.x, 1e-4);
    EXPECT_NEAR(b.size().y, s.size.y, 1e-4);
    EXPECT_NEAR(b.size().z, s.size.z, 1e-4);
    EXPECT_NEAR(b.center().y, 0, 1e-4);
    float v = SignedVolume(*s.mesh);
    EXPECT_NEAR(v, s.volume, s.volume * s.tolerance);
    for (const Vertex& vert : s.mesh->vertices) EXPECT_NEAR(glm::length(vert.normal), 1, 1e-4);
  }
  auto plane = Mesh::Plane(Vec2(10, 4));
  EXPECT_NEAR(plane->bounds().size().x, 10, 1e-5);
  EXPECT_NEAR(plane->bounds().size().z, 4, 1e-5);
  // The plane faces up: its triangles wind counter-clockwise seen from above.
  const Mesh& p = *plane;
  Vec3 n = glm::cross(p.vertices[p.indices[1]].position - p.vertices[p.indices[0]].position,
                      p.vertices[p.indices[2]].position - p.vertices[p.indices[0]].position);
  EXPECT_GT(n.y, 0);
}

TEST(RenderLine, PointsCanBeSetReadAndResized) {
  Engine engine;
  Object& o = engine.CreateObject("Guide");
  o.transform().SetPosition(Vec3(0, 1, 0));
  LineRenderer& line = o.AddComponent<LineRenderer>();
  line.SetPositionCount(3);
  line.SetPosition(0, Vec3(0, 0.9f, -7.8f));
  line.SetPosition(1, Vec3(1, 0.9f, -5));
  line.SetPosition(2, Vec3(2, 0.9f, -6));
  line.SetPosition(3, Vec3(9, 9, 9));  // past the end: ignored
  EXPECT_EQ(line.positionCount(), 3);
  EXPECT_EQ(line.GetPosition(1), Vec3(1, 0.9f, -5));
  // Reading past the end gives zero, just as writing past it does nothing.
  EXPECT_EQ(line.GetPosition(7), Vec3(0));
  line.SetPositionCount(2);
  EXPECT_EQ(line.positionCount(), 2);
  EXPECT_EQ(line.GetPosition(1), Vec3(1, 0.9f, -5));
  // In world space the points come back as stored, and the object's own height of 1 is not added.
  EXPECT_EQ(line.WorldPositions()[0], Vec3(0, 0.9f, -7.8f));
  line.useWorldSpace = false;
  // The same stored point is now taken as local to the object: 0.9 + 1 = 1.9.
  EXPECT_EQ(line.WorldPositions()[0], Vec3(0, 1.9f, -7.8f));
  line.SetPositionCount(-1);
  EXPECT_EQ(line.positionCount(), 0);
}

TEST(RenderParticles, BurstsAreRepeatableAndDie) {
  // Each call builds a fresh engine, so the seed is the only thing that can make two runs differ.
  auto run = [](uint64_t seed) {
    Engine engine;
    Object& o = engine.CreateObject("Sparks");
    o.transform().SetPosition(Vec3(1, 2, 3));
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.seed = seed;
    ps.burstCount = 12;
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    // The whole burst exists as soon as Play returns, before any frame has run.
    EXPECT_EQ(ps.particles().size(), 12u);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    // Positions are copied after 10 frames, about 0.17 s, while the particles are alive; by 70
    // frames, about 1.17 s, they must all be gone.
    std::vector<Vec3> at;
    for (const Particle& p : ps.particles()) at.push_back(p.position);
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isPlaying());
    return at;
  };
  std::vector<Vec3> a = run(7), b = run(7), c = run(8);
  // All 12 must still be there, since comparing empty lists would prove nothing about the seed and
  // the average below divides by the count.
  ASSERT_EQ(a.size(), 12u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // They spread out from the emitter.
  float spread = 0;
  for (const Vec3& p : a) spread += glm::length(p - Vec3(1, 2, 3));
  EXPECT_GT(spread / a.size(), 0.1f);
}

TEST(RenderScreen, SafeAreaParsingAndOverride) {
  Screen::SetSize(1080, 2340);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2340}));
  auto area = Screen::ParseSafeArea("0,90,1080,2160");
  ASSERT_TRUE(area);
  Screen::SetSafeArea(area);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 90, 1080, 2160}));
  // Besides a wrong number of fields and sizes that are not positive, the list has nan, inf and
  // hex, which the C library's strtod family accepts as numbers.
  for (const char* bad : {"", "1,2,3", "a,b,c,d", "0,0,0,10", "0,0,10,-1", "1,2,3,4,5", "0,0,nan,10",
                          "0,0,10,inf", "0x0,0,10,10"})
    EXPECT_FALSE(Screen::ParseSafeArea(bad)) << bad;
  // Screen is static, so the override and size would otherwise carry over into later tests.
  Screen::SetSafeArea(std::nullopt);
  Screen::SetSize(540, 960);
}

}  // namespace
}  // namespace cf
