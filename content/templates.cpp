/*
 * Registers a build function for each domino, obstacle, ball and pickup under its resource path. A
 * build function receives a root object and gives it a tag, colliders, child models and the
 * control component that runs it in play. The builders take their meshes from one process-wide
 * cache, so instances of the same shape and size share geometry while materials stay per part. The
 * lambdas keep pointers into the cache and the look tables, so those must outlive the registered
 * templates. The order in which children are created matters, because their positions under the
 * root are fixed by it.
 */
#include "content/templates.h"

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "content/feel.h"
#include "content/field.h"
#include "content/looks.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/project_names.h"
#include "playfield/basic_obstacle_control.h"
#include "playfield/domino_control.h"
#include "playfield/particle_control.h"
#include "playfield/player_control.h"
#include "playfield/ticket_control.h"

namespace cf::content {

using namespace field;

namespace {

// The `*` in the format takes the width from `digits`, and the 0 pads with zeros: ("Ball/Common",
// 7, 2) gives "Ball/Common07". The width is a minimum, so a longer number is kept whole. The
// result is cut at 63 characters.
std::string Numbered(const char* prefix, int n, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%0*d", prefix, digits, n);
  return buf;
}

// The meshes of the templates, each built the first time a template asks for it and then shared by
// every instance of that shape and size, in every engine of the process (the renderer then uploads
// each once too). Nothing changes a template's mesh once it is built: a look changes the material.
class MeshCache {
 public:
  std::shared_ptr<Mesh> Box(Vec3 size) {
    // The first element tells the shapes apart, so a sphere and a cylinder with equal measures
    // never share an entry. Measures that a shape lacks are filled with 0.
    return Get({0, size.x, size.y, size.z, 0}, [&] { return Mesh::Box(size); });
  }
  std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius) {
    // The corner radius is part of the key: the same size with another rounding is another mesh.
    return Get({1, size.x, size.y, size.z, radius}, [&] { return Mesh::RoundedBox(size, radius); });
  }
  std::shared_ptr<Mesh> Cylinder(float radius, float height) {
    return Get({2, radius, height, 0, 0}, [&] { return Mesh::Cylinder(radius, height); });
  }
  std::shared_ptr<Mesh> Sphere(float radius) {
    return Get({3, radius, 0, 0, 0}, [&] { return Mesh::Sphere(radius); });
  }

 private:
  using Key = std::array<float, 5>;  // the kind of shape, then its measures
  // Looks the key up and calls `make` just on a miss, so a hit costs no mesh building. Floats are
  // compared exactly, so two sizes share a mesh when they come from the same constants and
  // arithmetic.
  template <typename Make>
  std::shared_ptr<Mesh> Get(const Key& key, Make&& make) {
    // Held while the mesh is built as well. Two engines on different threads then can't change the
    // map together or build the same mesh twice.
    std::lock_guard lock(mutex_);
    // On a miss this inserts a null pointer, which the next line fills. If `make` throws, the null
    // stays and the next request tries again.
    auto& mesh = meshes_[key];
    if (!mesh) mesh = make();
    return mesh;
  }
  std::mutex mutex_;
  std::map<Key, std::shared_ptr<Mesh>> meshes_;
};

MeshCache& SharedMeshes() {
  static MeshCache* cache = new MeshCache;  // never destroyed: engines may outlive static destruction
  return *cache;
}

// Adds a visible child with a mesh and a material but no collider, so the physics shape stays with
// the root. The layer is copied from the parent at this moment, so callers set the parent's layer
// before adding parts.
Object& Part(Object& parent, const std::string& name, std::shared_ptr<Mesh> mesh, Material material,
             Vec3 localPosition = Vec3(0), Quat localRotation = IdentityRotation()) {
  Object& part = parent.engine().CreateObject(name, &parent);
  part.layer = parent.layer;
  part.transform().SetLocalPosition(localPosition);
  part.transform().SetLocalRotation(localRotation);
  part.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return part;
}

// ---- Dominos ------------------------------------------------------------------------------------

void BuildDomino(Object& root, int n, MeshCache& meshes) {
  // `n` indexes the look table without a check, so it must be a valid domino number;
  // RegisterTemplates passes 0 to kDominoCount - 1.
  const DominoLook& look = DominoLooks()[n];
  root.tag = tags::kDomino;
  root.layer = root.engine().layers().NameToLayer("Domino");

  auto& body = root.AddComponent<Rigidbody>();
  body.mass = kDominoMass;
  body.material.friction = 0.8f;
  auto& box = root.AddComponent<BoxCollider>();
  // The collider has the frame's full size. The centre parts stand out a little further, but they
  // are only seen and don't touch anything.
  box.size = Vec3(kDominoWidth, kDominoHeight, kDominoThickness);
  root.AddComponent<ConstantForce>();

  // Child 0, the model root: 0 the centre part, 1 the frame, 2 (some designs) the alternate centre.
  Object& model = root.engine().CreateObject("Model", &root);
  model.layer = root.layer;
  const Vec3 frameSize(kDominoWidth, kDominoHeight, kDominoThickness);
  // The extra 0.02 of thickness makes the centre stand 0.01 out of the frame on both faces. With
  // equal thickness the surfaces would lie in one plane and flicker.
  const Vec3 centreSize(kDominoWidth * look.centreWidth, kDominoHeight * look.centreHeight,
                        kDominoThickness + 0.02f);
  auto centreMesh = look.rounded ? meshes.RoundedBox(centreSize, 0.05f) : meshes.Box(centreSize);
  Part(model, "Center", centreMesh, Material::Glow(look.centre, look.centre, 0.2f, look.centreTexture, 0.5f));
  auto frameMesh = look.rounded ? meshes.RoundedBox(frameSize, 0.06f) : meshes.Box(frameSize);
  Part(model, "Frame", frameMesh, Material::Glow(look.frame, look.frame, 0.2f, look.frameTexture, 0.5f));
  if (look.alternate) {
    // A radius of 0.45 times the centre's width gives a disc 90% as wide as the centre, which
    // leaves a margin at both sides.
    const float r = kDominoWidth * look.centreWidth * 0.45f;
    // The disc is 0.04 thicker than the domino and so stands 0.01 out of the centre part on each
    // face. The quarter turn about x lays the cylinder's upright axis along the thickness, and the
    // two centre colours are swapped to set it off.
    Part(model, "CenterB", meshes.Cylinder(r, kDominoThickness + 0.04f),
         Material::Glow(look.centreTexture, look.centreTexture, 0.6f, look.centre, 1.0f), Vec3(0),
         Euler(Vec3(90, 0, 0)));
  }
  root.AddComponent<DominoControl>().dominoName = root.name;
}

// ---- Obstacles ----------------------------------------------------------------------------------

enum class Shape { Box, Cylinder };
// One row of the obstacle table. `name` serves twice: as the template's name and, after
// "Obstacle/", as its path.
struct ObstacleKind {
  const char* name;
  Shape shape;
  Vec3 size;  // box: the size; cylinder: (diameter, height, diameter)
  Color colour;
};

// The table is static because the registered builders keep pointers to its rows. A table returned
// by value would leave them dangling.
const std::array<ObstacleKind, 7>& ObstacleKinds() {
  static const std::array<ObstacleKind, 7> kinds{{
      {"Bar_Short", Shape::Box, {2.0f, 0.6f, 0.3f}, {0.55f, 0.58f, 0.66f, 1}},
      {"Bar_Long", Shape::Box, {4.0f, 0.6f, 0.3f}, {0.50f, 0.53f, 0.62f, 1}},
      {"Block_Small", Shape::Box, {0.8f, 0.8f, 0.8f}, {0.62f, 0.52f, 0.66f, 1}},
      {"Block_Large", Shape::Box, {1.6f, 0.8f, 1.6f}, {0.58f, 0.48f, 0.62f, 1}},
      {"Cylinder_Small", Shape::Cylinder, {0.7f, 0.8f, 0.7f}, {0.48f, 0.62f, 0.64f, 1}},
      {"Cylinder_Large", Shape::Cylinder, {1.4f, 0.8f, 1.4f}, {0.44f, 0.58f, 0.60f, 1}},
      {"Wall_Wide", Shape::Box, {6.0f, 0.8f, 0.4f}, {0.46f, 0.48f, 0.56f, 1}},
  }};
  return kinds;
}

// Makes the collider and two meshes from the same row, so the body that is hit matches the body
// that is seen. The shell is the same shape, slightly larger.
void BuildObstacle(Object& root, const ObstacleKind& kind, MeshCache& meshes) {
  root.tag = tags::kObstacle;
  root.layer = root.engine().layers().NameToLayer("Obstacle");
  std::shared_ptr<Mesh> mesh, shell;
  // This is growth over the whole extent, so the shell stands 0.04 out on each side.
  const Vec3 grow(0.08f);
  if (kind.shape == Shape::Box) {
    auto& box = root.AddComponent<BoxCollider>();
    box.size = kind.size;
    mesh = meshes.RoundedBox(kind.size, 0.05f);
    shell = meshes.RoundedBox(kind.size + grow, 0.08f);
  } else {
    auto& cylinder = root.AddComponent<CylinderCollider>();
    cylinder.radius = kind.size.x / 2;
    cylinder.height = kind.size.y;
    mesh = meshes.Cylinder(kind.size.x / 2, kind.size.y);
    // The radius takes half the growth and the height all of it. Cylinder_Small, 0.7 wide and 0.8
    // high, has radius 0.35 and gets a shell of radius 0.39 and height 0.88.
    shell = meshes.Cylinder(kind.size.x / 2 + grow.x / 2, kind.size.y + grow.y);
  }
  // Asking for the base class finds whichever collider the branch above added, so this must come
  // after it.
  root.GetComponent<Collider>()->material.bounciness = 0.2f;
  // Child 0 the model; child 1 the hit effect, a glowing shell shown until the first domino falls.
  Material body;
  body.color = kind.colour;
  body.smoothness = 0.5f;
  Part(root, "Model", mesh, body);
  Color glow{0.35f, 0.85f, 1.0f, 0.35f};
  Part(root, "Effect", shell, Material::Glow(glow, glow, 0.9f));
  root.AddComponent<BasicObstacleControl>().obstacleName = root.name;
}

// ---- Balls --------------------------------------------------------------------------------------

void BuildBall(Object& root, const BallLook& look, MeshCache& meshes) {
  // The root carries the physics, the aim and the strike effects; the looks sit in children. The
  // root's layer is set first because the children below copy it.
  root.tag = tags::kPlayer;
  root.layer = layers::kBall;
  auto& body = root.AddComponent<Rigidbody>();
  body.mass = kBallMass;
  body.drag = kBallDrag;
  body.angularDrag = 0.3f;
  body.material.friction = 0.2f;
  body.material.bounciness = 0.1f;
  auto& sphere = root.AddComponent<SphereCollider>();
  sphere.radius = kBallRadius;
  root.AddComponent<ConstantForce>();

  // Child 0 the model (with a band for two-tone looks), child 1 the guide line of the aim.
  Material skin =
      look.glow ? Material::Glow(look.main, look.main, look.glowPower, look.accent, 1.0f) : Material{};
  // A glowing skin got its colours from Glow; a plain one starts as a default material and takes
  // its colour and smoothness here.
  if (!look.glow) {
    skin.color = look.main;
    skin.smoothness = look.smoothness;
  }
  Object& model = Part(root, "Model", meshes.Sphere(kBallRadius), skin);
  if (look.band) {
    Material band = Material::Glow(look.accent, look.accent, 0.8f);
    // A radius 2% larger than the ball's lets the rim show around the sphere. The band hangs under
    // the model, not the root, so the guide line remains child 1 with or without it.
    Part(model, "Band", meshes.Cylinder(kBallRadius * 1.02f, kBallRadius * 0.35f), band);
  }
  Object& guide = root.engine().CreateObject("GuideLine", &root);
  guide.layer = root.layer;
  auto& line = guide.AddComponent<LineRenderer>();
  line.width = 0.09f;
  line.color = GuideLook::ColourFor(0);
  line.glow = 0.9f;
  line.ribbon = true;
  // The line starts without points, so a new ball shows no guide.
  line.SetPositionCount(0);
  auto& aim = root.AddComponent<PlayerControl>();
  aim.guideLine = &line;
  auto& guideLook = root.AddComponent<GuideLook>();
  // The aim and its look are given the same line here, and the look also gets the aim, so neither
  // has to search the children for them.
  guideLook.line = &line;
  guideLook.aim = &aim;
  // The spark of the first strike: a quick burst of gold sparks.
  Object& sparkObject = root.engine().CreateObject("Spark", &root);
  sparkObject.layer = root.layer;
  auto& spark = sparkObject.AddComponent<ParticleSystem>();
  spark.burstCount = 40;
  spark.lifetime = 0.45f;
  spark.color = Color{1.0f, 0.88f, 0.45f, 1};
  spark.startSpeed = 7;
  spark.startSize = 0.26f;
  spark.gravity = 6;
  // And a white flash at the point, brief and wide.
  Object& flashObject = root.engine().CreateObject("Flash", &root);
  flashObject.layer = root.layer;
  auto& flash = flashObject.AddComponent<ParticleSystem>();
  flash.burstCount = 1;
  flash.lifetime = 0.16f;
  flash.color = Color{1, 1, 1, 0.9f};
  // With no speed and no gravity the single particle stays where it was emitted, which makes it a
  // flash and not a spark.
  flash.startSpeed = 0;
  flash.startSize = 1.1f;
  flash.gravity = 0;
  auto& strike = root.AddComponent<StrikeSpark>();
  strike.spark = &spark;
  strike.flash = &flash;
}

// ---- Pickups ------------------------------------------------------------------------------------

void BuildPickup(Object& root, const char* tag, std::shared_ptr<Mesh> mesh, Material look, Quat modelRotation,
                 Color burst) {
  // Dia and ticket differ in mesh, material, tilt and colours. The tag is set first because the
  // choice of control component at the end reads it.
  root.tag = tag;
  auto& trigger = root.AddComponent<BoxCollider>();
  trigger.size = Vec3(kPickupSize);
  // A trigger reports an overlap without blocking, so the ball isn't stopped by a pickup.
  trigger.isTrigger = true;
  auto& particles = root.AddComponent<ParticleSystem>();
  particles.burstCount = 24;
  particles.lifetime = 0.6f;
  particles.color = burst;
  // The tilt is applied to the model alone; the trigger box on the root keeps its own orientation.
  Part(root, "Model", std::move(mesh), std::move(look), Vec3(0), modelRotation);
  if (root.tag == tags::kDia)
    root.AddComponent<ParticleControl>();
  else
    root.AddComponent<TicketControl>();
}

}  // namespace

const std::vector<std::string>& ObstacleNames() {
  // Built from the table on the first call and kept, so the names follow the order of the rows and
  // the returned reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (auto& s : ObstacleKinds()) out.push_back(s.name);
    return out;
  }();
  return names;
}

std::string DominoPath(int n) {
  return Numbered("Domino/DominoCommon", n, 3);
}
std::string CommonBallPath(int n) {
  return Numbered("Ball/Common", n, 2);
}
std::string UniqueBallPath(int n) {
  return Numbered("Ball/Unique", n, 2);
}

void RegisterTemplates(Engine& engine) {
  Resources& res = engine.resources();
  // The cache is never freed, so the builders can hold this plain pointer for as long as they are
  // registered.
  MeshCache* meshes = &SharedMeshes();
  for (int n = 0; n < kDominoCount; ++n) {
    std::string path = DominoPath(n);
    // Keeps what follows the slash: "Domino/DominoCommon003" is registered under that path with
    // the name "DominoCommon003".
    std::string name = path.substr(path.find('/') + 1);
    res.RegisterTemplate(path,
                         Template{name, true, [n, meshes](Object& root) { BuildDomino(root, n, *meshes); }});
  }
  for (const ObstacleKind& kind : ObstacleKinds()) {
    // A pointer to the static row is captured, not the loop's reference, so it stays valid after
    // the loop has ended.
    const ObstacleKind* s = &kind;
    res.RegisterTemplate(
        std::string("Obstacle/") + kind.name,
        Template{kind.name, true, [s, meshes](Object& root) { BuildObstacle(root, *s, *meshes); }});
  }
  for (int n = 0; n < kCommonBallCount; ++n) {
    const BallLook* look = &CommonBallLooks()[n];
    // Path and name differ for balls: number 5 is found at "Ball/Common05" but is named
    // "Ball_Common05".
    res.RegisterTemplate(CommonBallPath(n),
                         Template{Numbered("Ball_Common", n, 2), true,
                                  [look, meshes](Object& root) { BuildBall(root, *look, *meshes); }});
  }
  for (int n = 0; n < kUniqueBallCount; ++n) {
    const BallLook* look = &UniqueBallLooks()[n];
    res.RegisterTemplate(UniqueBallPath(n),
                         Template{Numbered("Ball_Unique", n, 2), true,
                                  [look, meshes](Object& root) { BuildBall(root, *look, *meshes); }});
  }
  // The mesh is requested inside the builder, so it isn't made before a dia is first built.
  // Turning the cube 45 degrees about x and z makes it look like a cut gem.
  res.RegisterTemplate(kDiaPath, Template{"Dia", true, [meshes](Object& root) {
                                            Color gem{0.35f, 0.95f, 1.0f, 1};
                                            BuildPickup(root, tags::kDia, meshes->Box(Vec3(0.32f)),
                                                        Material::Glow(gem, gem, 1.2f, {1, 1, 1, 1}, 2.0f),
                                                        Euler(Vec3(45, 0, 45)), gem);
                                          }});
  res.RegisterTemplate(kTicketPath, Template{"Ticket", true, [meshes](Object& root) {
                                               Color gold{1.0f, 0.78f, 0.22f, 1};
                                               BuildPickup(
                                                   root, tags::kTicket,
                                                   meshes->RoundedBox(Vec3(0.5f, 0.3f, 0.06f), 0.03f),
                                                   Material::Glow(gold, gold, 0.9f, {1, 0.4f, 0.2f, 1}, 1.0f),
                                                   Euler(Vec3(0, 0, 15)), gold);
                                             }});
}

}  // namespace cf::content
