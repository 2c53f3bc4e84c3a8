// A 100-domino chain knocked over by a ball: stepped through the engine's physics world, and the same
// bodies stepped with raw Bullet in the same run. Figures: microseconds per physics step and the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace {

// A layer of its own for the ball, as a game gives it one.
constexpr int kBallLayer = 11;

constexpr int kDominos = 100;
constexpr int kSteps = 1500;  // thirty seconds: the whole chain falls
// Serves as the engine's frame length and as Bullet's step, so both scenes cover the same 1500 *
// 0.02 = 30 s.
constexpr float kStep = 0.02f;
// Dominos 0.1 thick leave a gap of 0.4 between them, well under their height of 1, so a falling
// one reaches the next.
constexpr float kSpacing = 0.5f;

// ---- Through the engine ----

struct EngineScene {
  std::unique_ptr<cf::Engine> engine = std::make_unique<cf::Engine>();
  // The domino at the far end, owned by the engine; Fell judges the whole chain by it.
  cf::Object* last = nullptr;

  // The floor's top lies at y = 0 and the dominos stand on it. The ball starts 0.75 m from the
  // first domino's face and, at 3 m/s, hits it after about 0.25 s, before it has dropped to the
  // floor.
  EngineScene() {
    engine->AddModule<cf::PhysicsWorld>();
    cf::Object& floor = engine->CreateObject("Floor");
    floor.layer = 12;
    floor.transform().SetPosition(cf::Vec3(0, -0.5f, 0));
    floor.AddComponent<cf::BoxCollider>().size = cf::Vec3(200, 1, 20);
    for (int i = 0; i < kDominos; ++i) {
      cf::Object& d = engine->CreateObject("Domino");
      d.layer = 8;
      d.transform().SetPosition(cf::Vec3(i * kSpacing, 0.5f, 0));
      d.AddComponent<cf::BoxCollider>().size = cf::Vec3(0.1f, 1, 0.5f);
      d.AddComponent<cf::Rigidbody>().mass = 0.2f;
      last = &d;
    }
    cf::Object& ball = engine->CreateObject("Ball");
    ball.layer = kBallLayer;
    ball.transform().SetPosition(cf::Vec3(-1.0f, 0.8f, 0));
    ball.AddComponent<cf::SphereCollider>().radius = 0.2f;
    ball.AddComponent<cf::Rigidbody>().SetVelocity(cf::Vec3(3, 0, 0));
    engine->Frame(0);  // wakes everything; no step yet
  }
  void Step() { engine->Frame(kStep); }
  // The height of the domino's up axis is the cosine of its tilt: 1 when upright, below 0.7 once
  // it leans more than about 46 degrees.
  bool Fell() const { return last->transform().up().y < 0.7f; }
};

// ---- Raw Bullet, the same bodies ----

btScalar Average(const btCollisionObject* a, const btCollisionObject* b, bool friction) {
  // Bullet by default multiplies the two values, which would make 0.6 against 0.6 only 0.36; the
  // average keeps it at 0.6.
  return friction ? (a->getFriction() + b->getFriction()) * 0.5f
                  : (a->getRestitution() + b->getRestitution()) * 0.5f;
}
// Bullet's callback takes just the two bodies, so friction and restitution each need a function
// without the flag.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return Average(a, b, true);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return Average(a, b, false);
}

// The order of the members matters. The world keeps pointers to the parts declared above it, and
// the bodies point to shapes, which are declared before them and so are destroyed after them.
struct RawScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* last = nullptr;

  // A mass of 0 makes a static body in Bullet, with zero inertia. The shape is not owned here and
  // may be shared, as one box is by all the dominos; it has to outlive the body.
  btRigidBody* Add(btCollisionShape* shape, float mass, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    info.m_linearDamping = 0;
    // Bullet multiplies the spin by (1 - damping) to the power of the step. This value, about
    // 0.0487, makes that exactly 1 / (1 + 0.05 * 0.02), so each step divides the spin by 1.001.
    info.m_angularDamping = btScalar(1.0 - std::pow(1.0 + 0.05 * kStep, -1.0 / kStep));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    bodies.back()->setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  RawScene() {
    // These callbacks and gDeactivationTime are globals of Bullet, so the settings stay in force
    // after this scene is gone.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    world.setGravity(btVector3(0, -9.81f, 0));
    // The engine's settings: bodies at rest sleep after 0.4 s, only moving bodies get new bounds.
    gDeactivationTime = 0.4f;
    world.setForceUpdateAllAabbs(false);
    // Bullet takes half extents: 100, 0.5, 10 here is the engine scene's floor of 200, 1, 20, and
    // the domino box below is halved in the same way.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 10)));
    Add(shapes.back().get(), 0, btVector3(0, -0.5f, 0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.05f, 0.5f, 0.25f)));
    for (int i = 0; i < kDominos; ++i)
      last = Add(shapes.back().get(), 0.2f, btVector3(i * kSpacing, 0.5f, 0));
    shapes.push_back(std::make_unique<btSphereShape>(0.2f));
    Add(shapes.back().get(), 1, btVector3(-1.0f, 0.8f, 0))->setLinearVelocity(btVector3(3, 0, 0));
  }
  ~RawScene() {
    // The bodies are destroyed before the world, being declared after it, so they must leave it
    // first or it would hold dangling pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  // With 0 substeps Bullet advances by exactly the time given, in one step, instead of collecting
  // time for its own fixed step.
  void Step() { world.stepSimulation(kStep, 0); }
  // Column 1 of the basis is the body's up axis, so the test matches the one in EngineScene.
  bool Fell() const { return last->getWorldTransform().getBasis().getColumn(1).y() < 0.7f; }
};

// Times the steps alone: the scene is built before the clock starts and torn down after it stops.
template <class Scene>
double RunSeconds(bool& fell) {
  Scene scene;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) scene.Step();
  auto end = std::chrono::steady_clock::now();
  fell = scene.Fell();
  return std::chrono::duration<double>(end - start).count();
}

template <class Scene>
void BM_Chain(benchmark::State& state) {
  bool fell = false;
  for (auto _ : state) {
    state.PauseTiming();
    // A fallen chain cannot be used again, so each iteration gets a new scene, built and destroyed
    // with the timer paused.
    auto scene = std::make_unique<Scene>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) scene->Step();
    state.PauseTiming();
    fell = scene->Fell();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["steps_per_s"] =
      benchmark::Counter(double(kSteps) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["chain_fell"] = fell ? 1 : 0;
}

// Engine and raw Bullet in turn, so both see the same machine load; the ratio is engine / raw.
void BM_ChainEngineOverRaw(benchmark::State& state) {
  // Sums of RunSeconds, not the benchmark's own time, which also includes building the scenes.
  double engine = 0, raw = 0;
  bool fellEngine = false, fellRaw = false;
  for (auto _ : state) {
    raw += RunSeconds<RawScene>(fellRaw);
    engine += RunSeconds<EngineScene>(fellEngine);
  }
  const double steps = double(kSteps) * double(state.iterations());
  // Three iterations make 4500 steps; 0.09 s in total would give 20 microseconds per step.
  state.counters["engine_us_per_step"] = engine / steps * 1e6;
  state.counters["raw_us_per_step"] = raw / steps * 1e6;
  state.counters["ratio"] = engine / raw;
  // Tells of the last iteration, since each run overwrites the flags. A 0 means that at least one
  // chain stopped early, so the two did not do the same work.
  state.counters["both_fell"] = fellEngine && fellRaw ? 1 : 0;
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Chain, EngineScene)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Chain, RawScene)->Unit(benchmark::kMillisecond);
// Repeats the pair of runs for at least three seconds, to even out the ratio.
BENCHMARK(BM_ChainEngineOverRaw)->Unit(benchmark::kMillisecond)->MinTime(3);
