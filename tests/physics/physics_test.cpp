// The physics world on real Bullet: bodies, forces, constraints, contacts, triggers, rays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace cf {
namespace {

// A layer of its own for the ball, as a game gives it one.
constexpr int kBallLayer = 11;

constexpr float kStep = 0.02f;

// Writes down every contact and trigger entry its object receives.
class Recorder : public Component {
 public:
  std::vector<Collision> hits;
  std::vector<Collider*> entered;
  std::function<void(Recorder&, const Collision&)> onHit;
  std::function<void(Recorder&, Collider&)> onEnter;
  void OnCollisionEnter(const Collision& c) override {
    hits.push_back(c);
    if (onHit) onHit(*this, c);
  }
  void OnTriggerEnter(Collider& other) override {
    entered.push_back(&other);
    if (onEnter) onEnter(*this, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : engine(std::make_unique<Engine>()) {
    world = &engine->AddModule<PhysicsWorld>();
    // Names for the layers these tests put their bodies on, as a game names its own.
    int layer = 8;
    for (const char* name : {"Domino", "Fence", "Obstacle", "Ball", "Floor"})
      engine->layers().Define(layer++, name);
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kStep);
  }

  Object& Floor(float y = 0) {
    Object& o = engine->CreateObject("Floor");
    o.layer = 12;
    o.transform().SetPosition(Vec3(0, y - 0.5f, 0));
    o.AddComponent<BoxCollider>().size = Vec3(100, 1, 100);
    return o;
  }

  Object& Ball(Vec3 at, float radius = 0.5f, bool gravity = true) {
    Object& o = engine->CreateObject("Ball");
    o.layer = kBallLayer;
    o.tag = "Player";
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().radius = radius;
    o.AddComponent<Rigidbody>().useGravity = gravity;
    return o;
  }

  Object& Box(const std::string& name, Vec3 at, Vec3 size, bool body, int layer = 0) {
    Object& o = engine->CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = size;
    if (body) o.AddComponent<Rigidbody>();
    return o;
  }

  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
};

// ---- Bodies and forces --------------------------------------------------------------------------

TEST_F(PhysicsTest, SphereDroppedOnFloorRestsAndReportsOneContact) {
  Object& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  Object& ball = Ball(Vec3(0, 3, 0));
  auto& ballLog = ball.AddComponent<Recorder>();
  Steps(300);  // 6 s: falls, settles
  auto* rb = ball.GetComponent<Rigidbody>();
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
  ASSERT_EQ(ballLog.hits.size(), 1u);
  ASSERT_EQ(floorLog.hits.size(), 1u);
  EXPECT_EQ(ballLog.hits[0].gameObject, &floor);
  EXPECT_EQ(ballLog.hits[0].rigidbody, nullptr);
  EXPECT_EQ(floorLog.hits[0].gameObject, &ball);
  EXPECT_EQ(floorLog.hits[0].rigidbody, rb);
  EXPECT_EQ(floorLog.hits[0].gameObject->tag, "Player");
  EXPECT_EQ(floorLog.hits[0].gameObject->layer, kBallLayer);
  // At impact the ball was falling: the floor sees it coming down at it.
  EXPECT_LT(floorLog.hits[0].relativeVelocity.y, -3.0f);
}

TEST_F(PhysicsTest, ContactNormalsPointTowardsTheReceiver) {
  Object& floor = Floor();
  auto& floorLog = floor.AddComponent<Recorder>();
  Object& ball = Ball(Vec3(0, 2, 0));
  auto& ballLog = ball.AddComponent<Recorder>();
  Steps(80);
  ASSERT_EQ(ballLog.hits.size(), 1u);
  ASSERT_EQ(floorLog.hits.size(), 1u);
  ASSERT_FALSE(ballLog.hits[0].contacts.empty());
  ASSERT_FALSE(floorLog.hits[0].contacts.empty());
  for (auto& p : ballLog.hits[0].contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f);  // from the floor up to the ball
    EXPECT_EQ(p.thisCollider, ball.GetComponent<Collider>());
    EXPECT_EQ(p.otherCollider, floor.GetComponent<Collider>());
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
  }
  for (auto& p : floorLog.hits[0].contacts) EXPECT_NEAR(p.normal.y, -1.0f, 1e-4f);

  // A ball flying into a wall along +x bounces back along -x after reflecting about its normal.
  Object& wall = Box("Wall", Vec3(5, 1, 0), Vec3(1, 4, 4), false);
  (void)wall;
  Object& second = Ball(Vec3(2, 1, 0), 0.5f, false);
  auto& secondLog = second.AddComponent<Recorder>();
  second.GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
  Steps(40);
  ASSERT_EQ(secondLog.hits.size(), 1u);
  ASSERT_FALSE(secondLog.hits[0].contacts.empty());
  Vec3 n = secondLog.hits[0].contacts[0].normal;
  EXPECT_NEAR(n.x, -1.0f, 1e-4f);
  EXPECT_NEAR(Reflect(Vec3(1, 0, 0), n).x, -1.0f, 1e-4f);
}

struct PushCase {
  ForceMode mode;
  Vec3 force;
  float mass;
  Vec3 expected;  // velocity after the step
};

TEST_F(PhysicsTest, PushesChangeVelocityByTheirModeExactly) {
  const PushCase cases[] = {
      {ForceMode::Force, Vec3(100, 0, 0), 1, Vec3(100 * kStep / 1, 0, 0)},
      {ForceMode::Force, Vec3(0, 0, 250), 2.5f, Vec3(0, 0, 250 * kStep / 2.5f)},
      {ForceMode::Force, Vec3(-30, 60, 12), 0.3f, Vec3(-30, 60, 12) * kStep / 0.3f},
      {ForceMode::Impulse, Vec3(10, 0, 0), 4, Vec3(2.5f, 0, 0)},
      {ForceMode::VelocityChange, Vec3(0, 3, 0), 7, Vec3(0, 3, 0)},
  };
  int i = 0;
  for (const PushCase& c : cases) {
    SCOPED_TRACE(i);
    Object& ball = Ball(Vec3(i * 10.0f, 10, 0), 0.5f, false);
    ++i;
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->mass = c.mass;
    rb->angularDrag = 0;
    Steps(1);
    ASSERT_EQ(rb->velocity(), Vec3(0));
    rb->AddForce(c.force, c.mode);
    Steps(1);
    Vec3 v = rb->velocity();
    EXPECT_FLOAT_EQ(v.x, c.expected.x);
    EXPECT_FLOAT_EQ(v.y, c.expected.y);
    EXPECT_FLOAT_EQ(v.z, c.expected.z);
    // The continuous push acted during that one step only.
    Steps(3);
    EXPECT_EQ(rb->velocity(), v);
    Vec3 before = ball.transform().position();
    Steps(1);
    Vec3 moved = ball.transform().position() - before;
    EXPECT_NEAR(moved.x, v.x * kStep, 1e-5f);
    EXPECT_NEAR(moved.z, v.z * kStep, 1e-5f);
  }
}

TEST_F(PhysicsTest, DragSlowsAndGravityFollowsItsSwitch) {
  Object& a = Ball(Vec3(0, 100, 0), 0.5f, true);
  Object& b = Ball(Vec3(10, 100, 0), 0.5f, false);
  Object& c = Ball(Vec3(20, 100, 0), 0.5f, false);
  c.GetComponent<Rigidbody>()->drag = 2;
  Steps(1);
  c.GetComponent<Rigidbody>()->SetVelocity(Vec3(10, 0, 0));
  Steps(50);  // one second
  EXPECT_NEAR(a.GetComponent<Rigidbody>()->velocity().y, -9.81f * 51 * kStep, 1e-3f);
  EXPECT_EQ(b.GetComponent<Rigidbody>()->velocity(), Vec3(0));
  EXPECT_EQ(b.transform().position().y, 100.0f);
  // v / (1 + 2·0.02) per step, fifty times.
  EXPECT_NEAR(c.GetComponent<Rigidbody>()->velocity().x, 10 * std::pow(1 / 1.04, 50), 1e-3);
  // Gravity switched on later acts from then on.
  b.GetComponent<Rigidbody>()->useGravity = true;
  Steps(50);
  EXPECT_NEAR(b.GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
}

struct ConstraintCase {
  uint32_t constraints;
  Vec3 force;
  Vec3 relativeTorque;
  bool positionHolds;
  bool rotationHolds;
};

TEST_F(PhysicsTest, ConstraintsHoldTheFrozenAxes) {
  const ConstraintCase cases[] = {
      {Rigidbody::FreezeAll, Vec3(50, 20, -30), Vec3(5, 5, 5), true, true},
      {Rigidbody::FreezePosition, Vec3(50, 20, -30), Vec3(5, 5, 5), true, false},
      {Rigidbody::FreezeRotation, Vec3(50, 20, -30), Vec3(5, 5, 5), false, true},
      {Rigidbody::None, Vec3(50, 20, -30), Vec3(5, 5, 5), false, false},
  };
  std::vector<Object*> boxes;
  int i = 0;
  for (const ConstraintCase& c : cases) {
    Object& box = Box("Box", Vec3(i * 20.0f, 10, 0), Vec3(1), true);
    ++i;
    auto& cf = box.AddComponent<ConstantForce>();
    cf.force = c.force;
    cf.relativeTorque = c.relativeTorque;
    box.GetComponent<Rigidbody>()->SetConstraints(c.constraints);
    boxes.push_back(&box);
  }
  std::vector<Vec3> startPos;
  std::vector<Quat> startRot;
  for (auto* b : boxes)
    startPos.push_back(b->transform().position()), startRot.push_back(b->transform().rotation());
  Steps(100);
  for (size_t k = 0; k < boxes.size(); ++k) {
    SCOPED_TRACE(k);
    Vec3 dp = boxes[k]->transform().position() - startPos[k];
    float turned = std::abs(glm::dot(boxes[k]->transform().rotation(), startRot[k]));
    if (cases[k].positionHolds)
      EXPECT_EQ(dp, Vec3(0));
    else
      EXPECT_GT(glm::length(dp), 1.0f);
    if (cases[k].rotationHolds)
      EXPECT_FLOAT_EQ(turned, 1.0f);
    else
      EXPECT_LT(turned, 0.99f);
  }

  // A moving, spinning body frozen in flight stops, and a velocity set later cannot move it.
  Object& flying = Box("Flying", Vec3(0, 50, 0), Vec3(1), true);
  auto* flyingRb = flying.GetComponent<Rigidbody>();
  Steps(1);
  flyingRb->SetVelocity(Vec3(3, 4, 5));
  flyingRb->SetAngularVelocity(Vec3(1, 2, 3));
  Steps(5);
  flyingRb->SetConstraints(Rigidbody::FreezeAll);
  Steps(1);
  Vec3 frozenAt = flying.transform().position();
  Quat frozenTurn = flying.transform().rotation();
  flyingRb->SetVelocity(Vec3(10, 0, 0));
  flyingRb->AddForce(Vec3(0, 100, 0), ForceMode::Impulse);
  Steps(20);
  EXPECT_EQ(flying.transform().position(), frozenAt);
  // Bullet renormalises the orientation each step: equal up to float rounding.
  EXPECT_NEAR(std::abs(glm::dot(flying.transform().rotation(), frozenTurn)), 1.0f, 1e-6f);
  EXPECT_EQ(flyingRb->angularVelocity(), Vec3(0));
  EXPECT_EQ(flyingRb->velocity(), Vec3(0));

  // One axis: frozen y stays put under gravity while x moves under the force.
  Object& axis = Box("Axis", Vec3(0, 30, 0), Vec3(1), true);
  axis.AddComponent<ConstantForce>().force = Vec3(10, 0, 0);
  axis.GetComponent<Rigidbody>()->SetConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
  Steps(50);
  EXPECT_EQ(axis.transform().position().y, 30.0f);
  EXPECT_GT(axis.transform().position().x, 1.0f);
}

TEST_F(PhysicsTest, ConstantForceActsOnlyWhileDynamic) {
  Object& box = Box("Box", Vec3(0, 10, 0), Vec3(1), true);
  auto* rb = box.GetComponent<Rigidbody>();
  rb->useGravity = false;
  box.AddComponent<ConstantForce>().force = Vec3(2, 0, 0);
  Steps(50);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);  // 2 N on 1 kg for one second
  rb->SetKinematic(true);
  Vec3 at = box.transform().position();
  Steps(50);
  EXPECT_EQ(box.transform().position(), at);
  EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST_F(PhysicsTest, KinematicBodyStopsButStillBlocks) {
  Object& wall = Box("Wall", Vec3(0, 5, 0), Vec3(1, 3, 3), true);
  auto* wallRb = wall.GetComponent<Rigidbody>();
  wallRb->useGravity = false;
  Steps(1);
  wallRb->SetVelocity(Vec3(0, 0, 3));
  Steps(5);
  wallRb->SetKinematic(true);
  EXPECT_EQ(wallRb->velocity(), Vec3(0));
  Vec3 at = wall.transform().position();

  Object& ball = Ball(Vec3(-4, 5, at.z), 0.5f, false);
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(8, 0, 0));
  auto& log = ball.AddComponent<Recorder>();
  Steps(60);
  EXPECT_EQ(wall.transform().position(), at);
  EXPECT_EQ(log.hits.size(), 1u);
  EXPECT_LT(ball.transform().position().x, -0.9f);  // never got through the wall

  // Dynamic again: the ball pushes it.
  wallRb->SetKinematic(false);
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(8, 0, 0));
  Steps(40);
  EXPECT_GT(wall.transform().position().x, at.x + 0.1f);
}

// A sliding obstacle moved by its own code, with or without a kinematic rigidbody.
class Slider : public Component {
 public:
  Vec3 velocity{0};
  void FixedUpdate() override { transform().SetPosition(transform().position() + velocity * kStep); }
};

TEST_F(PhysicsTest, ObstaclesMovedByCodePushDynamicBodies) {
  for (bool kinematicBody : {false, true}) {
    SCOPED_TRACE(kinematicBody);
    engine = std::make_unique<Engine>();
    world = &engine->AddModule<PhysicsWorld>();
    Floor();
    Object& ball = Ball(Vec3(0, 0.5f, 0));
    auto& log = ball.AddComponent<Recorder>();
    Object& pusher = Box("Pusher", Vec3(-3, 0.6f, 0), Vec3(1, 1, 3), kinematicBody, 10);
    if (kinematicBody) pusher.GetComponent<Rigidbody>()->SetKinematic(true);
    Steps(150);  // the ball settles and falls asleep
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->isSleeping());
    auto& slider = pusher.AddComponent<Slider>();
    slider.velocity = Vec3(2, 0, 0);
    Steps(150);  // three seconds: the pusher goes 6 m
    EXPECT_NEAR(pusher.transform().position().x, 3.0f, 1e-3f);
    EXPECT_GT(ball.transform().position().x, 3.4f);  // pushed ahead of the pusher
    ASSERT_GE(log.hits.size(), 2u);                  // floor, then the pusher
    EXPECT_EQ(log.hits[1].gameObject, &pusher);
    // A spinning obstacle turns in the world too: a ray sees its new orientation.
    pusher.transform().SetPosition(Vec3(20, 2, 0));
    pusher.transform().SetRotation(Euler(Vec3(0, 90, 0)));
    auto hit = world->Raycast(Vec3(20, 2, -10), Vec3(0, 0, 1), 20, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);  // the 1 m side now faces the ray
  }
}

// A body at rest sleeps after 0.4 s; whatever could set it moving again wakes it.
TEST_F(PhysicsTest, RestingBodiesSleepAndWakeWhenDisturbed) {
  enum Disturbance { kHitByABall, kGravityOn, kAxisLetGo, kSupportDestroyed };
  for (Disturbance d : {kHitByABall, kGravityOn, kAxisLetGo, kSupportDestroyed}) {
    SCOPED_TRACE(d);
    engine = std::make_unique<Engine>();
    world = &engine->AddModule<PhysicsWorld>();
    Floor();
    // Resting on a shelf 2 m up (a collider without a rigidbody), or hovering with its fall held.
    Object& shelf = Box("Shelf", Vec3(0, 1.5f, 0), Vec3(2, 1, 2), false);
    Object& box = Box("Box", Vec3(0, 2.5f, 0), Vec3(1), true);
    auto* rb = box.GetComponent<Rigidbody>();
    if (d == kGravityOn || d == kAxisLetGo) {
      engine->Destroy(&shelf);
      rb->useGravity = d != kGravityOn;
      if (d == kAxisLetGo) rb->SetConstraints(Rigidbody::FreezePositionY);
    }
    Steps(10);
    EXPECT_FALSE(rb->isSleeping()) << "not yet: 0.2 s of rest";
    Steps(15);
    ASSERT_TRUE(rb->isSleeping());
    switch (d) {
      case kHitByABall: {
        Object& ball = Ball(Vec3(-3, 2.5f, 0), 0.3f, false);
        Steps(1);
        ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(6, 0, 0));
        break;
      }
      case kGravityOn:
        rb->useGravity = true;
        break;
      case kAxisLetGo:
        rb->SetConstraints(0);
        break;
      case kSupportDestroyed:
        engine->Destroy(&shelf);
        break;
    }
    Steps(50);
    EXPECT_FALSE(rb->isSleeping());
    if (d == kHitByABall)
      EXPECT_GT(box.transform().position().x, 0.5f);
    else
      EXPECT_LT(box.transform().position().y, 1.0f) << "fell to the floor";
  }
}

TEST_F(PhysicsTest, TeleportingADynamicBodyMovesIt) {
  Object& ball = Ball(Vec3(0, 5, 0), 0.5f, false);
  Steps(2);
  ball.transform().SetPosition(Vec3(7, 1, 2));
  Steps(1);
  EXPECT_NEAR(glm::length(ball.transform().position() - Vec3(7, 1, 2)), 0.0f, 1e-5f);
  auto hit = world->Raycast(Vec3(7, 10, 2), Vec3(0, -1, 0), 20, ~0u);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &ball);
}

TEST_F(PhysicsTest, ABodyMadeInactiveEntersWhereItIsWhenActivated) {
  Floor();
  // As a fresh ball is placed: made at the origin, deactivated, moved, made dynamic, activated.
  Object& ball = Ball(Vec3(0));
  auto* rb = ball.GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  ball.SetActive(false);
  ball.transform().SetPosition(Vec3(0, 0.9f, -7.8f));
  rb->SetKinematic(false);
  Steps(10);
  EXPECT_EQ(ball.transform().position(), Vec3(0, 0.9f, -7.8f));
  EXPECT_EQ(world->objectCount(), 1);  // only the floor
  ball.SetActive(true);
  Steps(60);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.transform().position().z, -7.8f, 1e-4f);
  // Its velocity survives a switch off and on.
  rb->SetVelocity(Vec3(1, 0, 0));
  ball.SetActive(false);
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
  ball.SetActive(true);
  EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
}

// ---- Chains ---------------------------------------------------------------------------------------

// A row of thin upright boxes with a ball rolling into the first.
struct Chain {
  std::vector<Object*> dominos;
  Object* ball = nullptr;
};

Chain BuildChain(Engine& engine, int count) {
  Chain chain;
  Object& floor = engine.CreateObject("Floor");
  floor.layer = 12;
  floor.transform().SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<BoxCollider>().size = Vec3(200, 1, 20);
  for (int i = 0; i < count; ++i) {
    Object& d = engine.CreateObject("Domino");
    d.layer = 8;
    d.tag = "Domino";
    d.transform().SetPosition(Vec3(i * 0.5f, 0.5f, 0));
    d.AddComponent<BoxCollider>().size = Vec3(0.1f, 1, 0.5f);
    auto& rb = d.AddComponent<Rigidbody>();
    rb.mass = 0.2f;
    chain.dominos.push_back(&d);
  }
  Object& ball = engine.CreateObject("Ball");
  ball.layer = kBallLayer;
  ball.transform().SetPosition(Vec3(-1.0f, 0.8f, 0));
  ball.AddComponent<SphereCollider>().radius = 0.2f;
  auto& rb = ball.AddComponent<Rigidbody>();
  rb.SetVelocity(Vec3(3, 0, 0));
  chain.ball = &ball;
  return chain;
}

bool Toppled(const Object& o) {
  return glm::dot(o.transform().up(), Vec3(0, 1, 0)) < 0.7f;
}

TEST_F(PhysicsTest, RowOfTwentyBoxesToppleInAChain) {
  Chain chain = BuildChain(*engine, 20);
  Steps(20);
  for (auto* d : chain.dominos) EXPECT_FALSE(Toppled(*d));
  Steps(400);
  int fallen = 0;
  for (auto* d : chain.dominos) fallen += Toppled(*d);
  EXPECT_EQ(fallen, 20);
  // They fell forward, along the row.
  EXPECT_GT(chain.dominos.back()->transform().position().x, 19 * 0.5f);
}

std::vector<float> RunChain(int steps) {
  Engine engine;
  engine.AddModule<PhysicsWorld>();
  Chain chain = BuildChain(engine, 30);
  for (int i = 0; i < steps; ++i) engine.Frame(kStep);
  std::vector<float> out;
  for (Object* o : chain.dominos) {
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  Vec3 b = chain.ball->transform().position();
  out.insert(out.end(), {b.x, b.y, b.z});
  return out;
}

TEST(PhysicsDeterminism, TwoRunsOfAChainSceneEndBitIdentical) {
  std::vector<float> first = RunChain(500);
  std::vector<float> second = RunChain(500);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And the run did something: the chain fell.
  EXPECT_GT(first[first.size() - 10 - 0], 0.0f);
}

TEST(PhysicsDeterminism, EachSceneGetsAFreshWorld) {
  Engine engine;
  engine.AddModule<PhysicsWorld>();
  std::vector<float> ends;
  Chain chain;
  engine.RegisterScene("Chain", [&](Engine& e) { chain = BuildChain(e, 10); });
  for (int run = 0; run < 3; ++run) {
    engine.LoadScene("Chain");
    engine.Frame(kStep);  // the switch happens at the end of this frame
    for (int i = 0; i < 300; ++i) engine.Frame(kStep);
    ends.push_back(chain.dominos.back()->transform().position().x);
    ends.push_back(chain.dominos.back()->transform().rotation().z);
  }
  for (int run = 1; run < 3; ++run) {
    EXPECT_EQ(std::memcmp(&ends[0], &ends[run * 2], 2 * sizeof(float)), 0) << run;
  }
}

// ---- Contacts ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, ContactIsReportedOncePerPairNotPerStep) {
  Floor();
  Object& a = Box("A", Vec3(0, 0.5f, 0), Vec3(1), true);
  Object& b = Box("B", Vec3(0, 1.5f, 0), Vec3(1), true);
  auto& logA = a.AddComponent<Recorder>();
  auto& logB = b.AddComponent<Recorder>();
  Steps(300);                       // stacked, resting, asleep
  ASSERT_EQ(logA.hits.size(), 2u);  // the floor and B
  ASSERT_EQ(logB.hits.size(), 1u);  // A
  EXPECT_EQ(logB.hits[0].gameObject, &a);
  // Lifted off and dropped again: a new contact.
  b.transform().SetPosition(Vec3(0, 3, 0));
  Steps(100);
  EXPECT_EQ(logB.hits.size(), 2u);
  EXPECT_EQ(logA.hits.size(), 3u);
}

TEST_F(PhysicsTest, ChildCollidersOfARigidbodyReportTheirOwnCollider) {
  Floor();
  Object& body = engine->CreateObject("Body");
  body.transform().SetPosition(Vec3(0, 3, 0));
  Object& left = engine->CreateObject("Left", &body);
  left.transform().SetLocalPosition(Vec3(-1, 0, 0));
  auto& leftBox = left.AddComponent<BoxCollider>();
  Object& right = engine->CreateObject("Right", &body);
  right.transform().SetLocalPosition(Vec3(1, 1, 0));
  auto& rightBox = right.AddComponent<BoxCollider>();
  auto& rb = body.AddComponent<Rigidbody>();
  auto& bodyLog = body.AddComponent<Recorder>();
  auto& leftLog = left.AddComponent<Recorder>();
  EXPECT_EQ(leftBox.attachedRigidbody(), &rb);
  Steps(40);
  // The lower, left box lands first; the rigidbody's object and the collider's object both hear it.
  ASSERT_GE(bodyLog.hits.size(), 1u);
  ASSERT_EQ(leftLog.hits.size(), 1u);
  EXPECT_EQ(bodyLog.hits[0].contacts[0].thisCollider, &leftBox);
  EXPECT_EQ(leftLog.hits[0].contacts[0].thisCollider, &leftBox);
  Steps(200);
  // It came to rest on both boxes, turned so that the line between them lies flat (atan 1/2): each
  // cube then stands on an edge, its centre at 0.5·(cos + sin) of that angle.
  const float tilt = std::atan(0.5f);
  EXPECT_NEAR(left.transform().position().y, 0.5f * (std::cos(tilt) + std::sin(tilt)), 0.01f);
  EXPECT_NEAR(right.transform().position().y, left.transform().position().y, 0.01f);
  EXPECT_NEAR(glm::length(right.transform().position() - left.transform().position()), std::sqrt(5.0f),
              1e-4f);
  bool rightHit = false;
  for (auto& h : bodyLog.hits) rightHit |= h.contacts[0].thisCollider == &rightBox;
  EXPECT_TRUE(rightHit);
}

TEST_F(PhysicsTest, BodiesTurnAboutTheCentreOfTheirColliders) {
  // The object's own origin hangs in the air beside a ledge; its colliders sit on the ledge. With
  // the weight at the colliders it rests level; with the weight at the origin it would tip off.
  struct Case {
    std::vector<Vec3> children;  // local positions of unit boxes (turned 90° about y)
  };
  const Case cases[] = {{{Vec3(2, 0, 0)}}, {{Vec3(1.6f, 0, 0), Vec3(2.4f, 0, 0)}}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    const float z = i * 10.0f;
    Box("Ledge", Vec3(2, -0.5f, z), Vec3(2, 1, 2), false);
    Object& body = engine->CreateObject("Body");
    body.transform().SetPosition(Vec3(0, 0.6f, z));
    std::vector<Object*> parts;
    for (Vec3 at : c.children) {
      Object& part = engine->CreateObject("Part", &body);
      part.transform().SetLocalPosition(at);
      part.transform().SetLocalRotation(Euler(Vec3(0, 90, 0)));
      part.AddComponent<BoxCollider>().size = Vec3(1, 1, 0.8f);
      parts.push_back(&part);
    }
    body.AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(std::abs(glm::dot(body.transform().rotation(), IdentityRotation())), 1.0f, 1e-3f);
    for (Object* part : parts) EXPECT_NEAR(part->transform().position().y, 0.5f, 0.02f);
    ++i;
  }
}

TEST_F(PhysicsTest, LayerTableStopsCollisions) {
  Floor();
  engine->layers().SetCollides(kBallLayer, 12, false);
  Object& ball = Ball(Vec3(0, 2, 0));
  auto& log = ball.AddComponent<Recorder>();
  Object& other = Box("Domino", Vec3(5, 2, 0), Vec3(1), true, 8);
  Steps(100);
  EXPECT_LT(ball.transform().position().y, -5.0f);  // fell through the floor
  EXPECT_TRUE(log.hits.empty());
  EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f);  // dominos still land on it
  // A layer change at run time is followed: the ball is now a domino and lands.
  ball.layer = 8;
  ball.transform().SetPosition(Vec3(0, 2, 0));
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
  Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(log.hits.size(), 1u);
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDeactivateObjects) {
  Floor();
  std::vector<Object*> balls;
  for (int i = 0; i < 6; ++i) {
    Object& b = Ball(Vec3(i * 0.9f, 1 + 0.1f * i, 0), 0.45f);
    auto& log = b.AddComponent<Recorder>();
    // Even ones destroy themselves, odd ones switch the other side off.
    if (i % 2 == 0)
      log.onHit = [](Recorder& r, const Collision&) { r.engine().Destroy(&r.object()); };
    else
      log.onHit = [](Recorder&, const Collision& c) {
        if (c.gameObject->name == "Ball") c.gameObject->SetActive(false);
      };
    b.AddComponent<Recorder>();  // a second receiver on the same object
    balls.push_back(&b);
  }
  Ref<Object> first(balls[0]);
  Steps(5);
  for (auto* b : balls) b->GetComponent<Rigidbody>()->SetVelocity(Vec3(b == balls[0] ? 2.0f : -2.0f, 0, 0));
  Steps(200);
  EXPECT_FALSE(first);
  EXPECT_EQ(engine->Find("Ball") == nullptr || engine->Find("Ball")->activeInHierarchy(), true);
  // The world carries on: a new ball still lands.
  Object& late = Ball(Vec3(30, 2, 0));
  Steps(100);
  EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f);
}

// ---- Triggers ------------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerReportsOneEntryPerPassAndNoneWhileDisabled) {
  Object& pickup = engine->CreateObject("Dia");
  pickup.tag = "Dia";
  pickup.transform().SetPosition(Vec3(0, 5, 0));
  auto& zone = pickup.AddComponent<BoxCollider>();
  zone.isTrigger = true;
  zone.size = Vec3(2);
  auto& pickupLog = pickup.AddComponent<Recorder>();
  Object& ball = Ball(Vec3(-5, 5, 0), 0.5f, false);
  auto& ballLog = ball.AddComponent<Recorder>();
  auto* rb = ball.GetComponent<Rigidbody>();
  Steps(1);
  rb->SetVelocity(Vec3(5, 0, 0));
  Steps(100);                                               // through and out the other side
  EXPECT_NEAR(ball.transform().position().x, 5.0f, 0.01f);  // a trigger does not slow the ball
  ASSERT_EQ(pickupLog.entered.size(), 1u);
  ASSERT_EQ(ballLog.entered.size(), 1u);
  EXPECT_EQ(pickupLog.entered[0], ball.GetComponent<Collider>());
  EXPECT_EQ(ballLog.entered[0], &zone);
  EXPECT_TRUE(ballLog.hits.empty());
  rb->SetVelocity(Vec3(-5, 0, 0));  // and back
  Steps(100);
  EXPECT_EQ(pickupLog.entered.size(), 2u);
  zone.SetEnabled(false);
  rb->SetVelocity(Vec3(5, 0, 0));
  Steps(100);
  EXPECT_EQ(pickupLog.entered.size(), 2u);
  EXPECT_EQ(ballLog.entered.size(), 2u);
  // Switched on while the ball sits inside: that is an entry.
  ball.transform().SetPosition(Vec3(0, 5, 0));
  rb->SetVelocity(Vec3(0));
  zone.SetEnabled(true);
  Steps(3);
  EXPECT_EQ(pickupLog.entered.size(), 3u);
}

TEST_F(PhysicsTest, TakingAPickupInItsCallbackIsSafe) {
  // The pickup switches its collider off and hides its model child in the callback.
  Object& pickup = engine->CreateObject("Ticket");
  pickup.transform().SetPosition(Vec3(0, 0.5f, 0));
  auto& zone = pickup.AddComponent<BoxCollider>();
  zone.isTrigger = true;
  Object& model = engine->CreateObject("Model", &pickup);
  auto& log = pickup.AddComponent<Recorder>();
  log.onEnter = [&](Recorder&, Collider&) {
    zone.SetEnabled(false);
    model.SetActive(false);
  };
  Floor();
  Object& ball = Ball(Vec3(-3, 0.5f, 0));
  Steps(2);
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(4, 0, 0));
  Steps(100);
  EXPECT_EQ(log.entered.size(), 1u);
  EXPECT_FALSE(model.activeSelf());
  EXPECT_GT(ball.transform().position().x, 1.0f);
}

// ---- Rays ------------------------------------------------------------------------------------------

struct RayCase {
  Vec3 origin, direction;
  float maxDistance;
  std::vector<std::string> layers;
  const char* expected;  // object name, or nullptr for no hit
  float distance;
};

TEST_F(PhysicsTest, RaycastSeesOnlyMaskedLayersWithinItsLength) {
  Box("Fence", Vec3(5, 0, 0), Vec3(1, 4, 4), false, 9);
  Box("Obstacle", Vec3(10, 0, 0), Vec3(1, 4, 4), false, 10);
  Object& pickup = Box("Pickup", Vec3(2, 0, 0), Vec3(1, 4, 4), false, 9);
  pickup.GetComponent<BoxCollider>()->isTrigger = true;
  Object& rolling = Ball(Vec3(0, 0, 6), 1, false);
  rolling.layer = 8;
  const RayCase cases[] = {
      {Vec3(0), Vec3(1, 0, 0), 100, {"Fence", "Obstacle"}, "Fence", 4.5f},
      {Vec3(0), Vec3(3, 0, 0), 100, {"Obstacle"}, "Obstacle", 9.5f},
      {Vec3(0), Vec3(1, 0, 0), 4.4f, {"Fence", "Obstacle"}, nullptr, 0},
      {Vec3(0), Vec3(1, 0, 0), 4.6f, {"Fence"}, "Fence", 4.5f},
      {Vec3(0), Vec3(1, 0, 0), 100, {"Floor", "Ball"}, nullptr, 0},
      {Vec3(20, 0, 0), Vec3(-1, 0, 0), 100, {"Fence", "Obstacle"}, "Obstacle", 9.5f},
      {Vec3(0, 0, 0), Vec3(0, 0, 1), 100, {"Domino"}, "Ball", 5.0f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.distance);
    auto hit = world->Raycast(c.origin, c.direction, c.maxDistance, engine->layers().Mask(c.layers));
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit->point - (c.origin + Normalized(c.direction) * c.distance)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(hit->normal, Normalized(c.direction)), -1.0f, 1e-4f);
    EXPECT_EQ(hit->collider, hit->object->GetComponent<Collider>());
  }
}

TEST_F(PhysicsTest, DisabledAndDestroyedCollidersLeaveTheWorld) {
  Object& wall = Box("Wall", Vec3(5, 0, 0), Vec3(1), false);
  auto ray = [&] { return world->Raycast(Vec3(0), Vec3(1, 0, 0), 100, ~0u); };
  EXPECT_TRUE(ray());
  wall.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(ray());
  wall.GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(ray());
  wall.SetActive(false);
  EXPECT_FALSE(ray());
  wall.SetActive(true);
  EXPECT_TRUE(ray());
  engine->Destroy(&wall);
  Steps(1);
  EXPECT_FALSE(ray());
  EXPECT_EQ(world->objectCount(), 0);
}

TEST_F(PhysicsTest, ShapesFollowSizeCentreAndScale) {
  struct ShapeCase {
    std::function<void(Object&)> add;
    Vec3 scale;
    float expected;  // distance from x = 0 to the shape along +x; the object sits at x = 10
  };
  const ShapeCase cases[] = {
      {[](Object& o) { o.AddComponent<BoxCollider>().size = Vec3(2, 1, 1); }, Vec3(1), 9},
      {[](Object& o) { o.AddComponent<BoxCollider>().size = Vec3(2, 1, 1); }, Vec3(3, 1, 1), 7},
      {[](Object& o) { o.AddComponent<SphereCollider>().radius = 1.5f; }, Vec3(1), 8.5f},
      {[](Object& o) { o.AddComponent<SphereCollider>().center = Vec3(-1, 0, 0); }, Vec3(1), 8.5f},
      {[](Object& o) {
         auto& c = o.AddComponent<CapsuleCollider>();
         c.direction = 0;
         c.height = 4;
       },
       Vec3(1), 8},
      {[](Object& o) { o.AddComponent<CapsuleCollider>().radius = 0.25f; }, Vec3(2), 9.5f},
      {[](Object& o) {
         auto& c = o.AddComponent<CylinderCollider>();
         c.direction = 0;
         c.height = 3;
       },
       Vec3(1), 8.5f},
  };
  int i = 0;
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(i);
    Object& o = engine->CreateObject("Shape");
    o.transform().SetPosition(Vec3(10, i * 10.0f, 0));
    o.transform().SetLocalScale(c.scale);
    c.add(o);
    auto hit = world->Raycast(Vec3(0, i * 10.0f, 0), Vec3(1, 0, 0), 100, ~0u);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, c.expected, 3e-3f);  // Bullet casts against curved shapes to ~2 mm
    ++i;
  }
  // A size changed at run time is picked up at the next step.
  Object& grow = engine->CreateObject("Grow");
  grow.transform().SetPosition(Vec3(10, 100, 0));
  auto& box = grow.AddComponent<BoxCollider>();
  EXPECT_NEAR(world->Raycast(Vec3(0, 100, 0), Vec3(1, 0, 0), 100, ~0u)->distance, 9.5f, 1e-3f);
  box.size = Vec3(4, 1, 1);
  Steps(1);
  EXPECT_NEAR(world->Raycast(Vec3(0, 100, 0), Vec3(1, 0, 0), 100, ~0u)->distance, 8.0f, 1e-3f);
}

TEST_F(PhysicsTest, BouncinessAndFrictionComeFromTheMaterial) {
  Floor();
  Object& bouncy = Ball(Vec3(0, 3, 0));
  bouncy.GetComponent<Rigidbody>()->material.bounciness = 1;
  bouncy.GetComponent<SphereCollider>()->material.bounciness = 0;  // the rigidbody's material wins
  Object& dull = Ball(Vec3(5, 3, 0));
  Object& floor2 = Box("Ice", Vec3(0, -0.5f, 80), Vec3(20, 1, 20), false);
  floor2.GetComponent<BoxCollider>()->material.friction = 0;
  Object& slider = Box("Slider", Vec3(0, 0.5f, 80), Vec3(1), true);
  slider.GetComponent<Rigidbody>()->material.friction = 0;
  Object& sticky = Box("Sticky", Vec3(10, 0.5f, 0), Vec3(1), true);
  Steps(1);
  slider.GetComponent<Rigidbody>()->SetVelocity(Vec3(2, 0, 0));
  sticky.GetComponent<Rigidbody>()->SetVelocity(Vec3(2, 0, 0));
  float highest = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    if (i > 40) highest = std::max(highest, bouncy.transform().position().y);
  }
  EXPECT_GT(highest, 0.9f);  // bounced back up: restitution (1 + 0) / 2 gives about 1.1 m
  EXPECT_NEAR(dull.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(slider.GetComponent<Rigidbody>()->velocity().x, 2.0f, 0.01f);  // no friction on ice
  EXPECT_NEAR(sticky.GetComponent<Rigidbody>()->velocity().x, 0.0f, 0.01f);
}

}  // namespace
}  // namespace cf
