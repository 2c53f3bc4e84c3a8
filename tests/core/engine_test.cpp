#include <gtest/gtest.h>

#include "tests/core/recorder.h"

namespace cf::test {
namespace {

using Journal = std::vector<std::string>;

TEST(ObjectLife, CallbacksRunInOrderAcrossFrames) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Object& o = engine.CreateObject("Ball");
  o.AddComponent<Recorder>(&j);
  EXPECT_EQ(j, (Journal{"r.Awake(0)", "r.OnEnable(0)"}));
  j.clear();
  engine.Frame(0.02f);  // one fixed step exactly
  EXPECT_EQ(j, (Journal{"r.Start(0)", "r.FixedUpdate(0)", "r.Update(0)"}));
  j.clear();
  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
  o.SetActive(false);
  o.SetActive(true);
  engine.Destroy(&o);
  EXPECT_EQ(j, (Journal{"r.Pause(0)", "r.Quit(0)", "r.OnDisable(0)", "r.OnEnable(0)"}));
  j.clear();
  engine.Frame(0.01f);  // no fixed step is due this frame
  EXPECT_EQ(j, (Journal{"r.Update(0)", "r.OnDisable(0)", "r.OnDestroy(0)"}));
  EXPECT_EQ(engine.Find("Ball"), nullptr);
}

TEST(ObjectLife, InactiveTreeWaitsThenSeesFinalFields) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  Object& root = engine.CreateObject("Domino");
  root.SetActive(false);
  Object& child = engine.CreateObject("Body", &root);
  auto& rec = child.AddComponent<Recorder>(&j, "child");
  rec.value = 7;  // set after adding: an inactive tree has run nothing yet
  engine.Frame(1 / 60.0f);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  root.SetActive(true);
  EXPECT_EQ(j, (Journal{"child.Awake(7)", "child.OnEnable(7)"}));
  // Destroying a tree that was never woken calls nothing on it.
  j.clear();
  Object& sleeper = engine.CreateObject("Sleeper");
  sleeper.SetActive(false);
  sleeper.AddComponent<Recorder>(&j, "sleeper");
  engine.Destroy(&sleeper);
  engine.Frame(1 / 60.0f);
  for (auto& line : j) EXPECT_EQ(line.rfind("sleeper", 0), std::string::npos) << line;
}

TEST(ObjectLife, InstantiateBuildsWholeTreeWithChildrenByIndex) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  engine.resources().RegisterTemplate(
      "Obstacle/Gate", Template{"Gate", false, [&](Object& root) {
                                  root.AddComponent<Recorder>(&j, "root").value = 1;
                                  for (int i = 0; i < 3; ++i) {
                                    Object& c = engine.CreateObject("Post" + std::to_string(i), &root);
                                    c.transform().SetLocalPosition(Vec3(i, 0, 0));
                                    c.AddComponent<Recorder>(&j, "post").value = 10 + i;
                                  }
                                }});
  const Template* t = engine.resources().LoadTemplate("Obstacle/Gate");
  ASSERT_NE(t, nullptr);
  Object* a = engine.Instantiate(t, Vec3(5, 0, 0));
  Object* b = engine.Instantiate(t, Vec3(-5, 0, 0));
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(j.empty()) << "built inactive";
  ASSERT_EQ(a->childCount(), 3u);
  EXPECT_EQ(a->GetChild(2)->name, "Post2");
  EXPECT_EQ(a->GetChild(3), nullptr);
  EXPECT_FLOAT_EQ(a->GetChild(1)->transform().position().x, 6);
  EXPECT_FLOAT_EQ(b->GetChild(1)->transform().position().x, -4);
  EXPECT_NE(a->GetChild(0), b->GetChild(0)) << "each instance is its own copy";
  a->SetActive(true);
  EXPECT_EQ(j, (Journal{"root.Awake(1)", "root.OnEnable(1)", "post.Awake(10)", "post.OnEnable(10)",
                        "post.Awake(11)", "post.OnEnable(11)", "post.Awake(12)", "post.OnEnable(12)"}));
}

TEST(ObjectLife, DestructionIsDeferredToTheEndOfTheFrame) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  struct Destroyer : Component {
    Object* victim = nullptr;
    bool stillThere = false;
    void Update() override {
      engine().Destroy(victim);
      stillThere = engine().Find("Victim") != nullptr && victim->pendingDestroy();
    }
  };
  Object& victim = engine.CreateObject("Victim");
  victim.AddComponent<Recorder>(&j, "v");
  Ref<Object> handle(&victim);
  auto& d = engine.CreateObject("Destroyer").AddComponent<Destroyer>();
  d.victim = &victim;
  engine.Frame(0.001f);
  EXPECT_TRUE(d.stillThere);
  EXPECT_FALSE(handle);
  EXPECT_EQ(j.back(), "v.OnDestroy(0)");
}

// The per-frame steps run in the order the components were added, whatever was added, destroyed or
// switched off in between; a component added during the steps waits for the next frame.
TEST(FrameLoop, StepsKeepTheirOrderThroughAdditionsAndDestruction) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine engine;
  struct Spawner : Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      engine().CreateObject("Late").AddComponent<Recorder>(journal, "late");
    }
  };
  struct Quiet : Component {};  // no steps of its own
  Object& a = engine.CreateObject("A");
  a.AddComponent<Recorder>(&j, "a");
  engine.CreateObject("Q").AddComponent<Quiet>();
  Object& b = engine.CreateObject("B");
  b.AddComponent<Recorder>(&j, "b");
  engine.CreateObject("S").AddComponent<Spawner>().journal = &j;
  Object& c = engine.CreateObject("C");
  c.AddComponent<Recorder>(&j, "c");
  auto steps = [&] {
    Journal out;
    for (auto& line : j)
      if (line.find("Update") != std::string::npos) out.push_back(line);
    j.clear();
    return out;
  };
  engine.Frame(0.02f);
  EXPECT_EQ(steps(), (Journal{"a.FixedUpdate(0)", "b.FixedUpdate(0)", "c.FixedUpdate(0)", "a.Update(0)",
                              "b.Update(0)", "c.Update(0)"}));
  engine.Frame(0.02f);  // the late one has started
  EXPECT_EQ(steps(),
            (Journal{"a.FixedUpdate(0)", "b.FixedUpdate(0)", "c.FixedUpdate(0)", "late.FixedUpdate(0)",
                     "a.Update(0)", "b.Update(0)", "c.Update(0)", "late.Update(0)"}));
  engine.Destroy(&b);
  c.GetComponent<Recorder>()->SetEnabled(false);
  engine.Frame(0.01f);  // b goes at the end of this frame
  EXPECT_EQ(steps(), (Journal{"a.Update(0)", "b.Update(0)", "late.Update(0)"}));
  engine.CreateObject("D").AddComponent<Recorder>(&j, "d");
  c.GetComponent<Recorder>()->SetEnabled(true);
  engine.Frame(0.02f);
  EXPECT_EQ(steps(),
            (Journal{"a.FixedUpdate(0)", "c.FixedUpdate(0)", "late.FixedUpdate(0)", "d.FixedUpdate(0)",
                     "a.Update(0)", "c.Update(0)", "late.Update(0)", "d.Update(0)"}));
}

TEST(ObjectLife, DestroyInsideCallbacksIsSafe) {
  Engine engine;
  struct Chain : Component {
    Ref<Object> next;  // goes empty once its object is gone, unlike a raw pointer
    void OnDestroy() override { engine().Destroy(next.Get()); }
  };
  Object& a = engine.CreateObject("A");
  Object& b = engine.CreateObject("B");
  Object& c = engine.CreateObject("C", &b);
  a.AddComponent<Chain>().next = &b;
  c.AddComponent<Chain>().next = &a;  // points back at an object already going
  engine.Destroy(&a);
  engine.Frame(0.001f);
  EXPECT_TRUE(engine.activeScene().roots().empty());
}

// The objects of one destruction pass leave their lists together, at the end of the pass; the
// callbacks of the pass still see each list as if every object before them had already left.
TEST(ObjectLife, ObjectsDestroyedInOnePassAreGoneForTheCallbacksThatFollow) {
  Engine engine;
  struct Looker : Component {
    std::vector<std::string>* seen = nullptr;
    Ref<Object> earlier;  // destroyed before this one, in the same pass
    std::string earlierName;
    void OnDestroy() override {
      Object* parent = object().parent();
      std::string line = "earlier " + std::string(earlier ? "there" : "gone") + ";";
      for (size_t i = 0; i < parent->childCount(); ++i) line += " " + parent->GetChild(i)->name;
      line += "; index " + std::to_string(object().SiblingIndex());
      line += "; found " + std::string(engine().Find(earlierName) ? "it" : "nothing");
      seen->push_back(line);
    }
  };
  std::vector<std::string> seen;
  Object& parent = engine.CreateObject("Parent");
  std::vector<Object*> children;
  for (int i = 0; i < 6; ++i) children.push_back(&engine.CreateObject("Child" + std::to_string(i), &parent));
  std::vector<Object*> roots;
  for (int i = 0; i < 5; ++i) roots.push_back(&engine.CreateObject("Root" + std::to_string(i)));
  auto& third = children[3]->AddComponent<Looker>();
  third.seen = &seen;
  third.earlier = children[1];
  third.earlierName = "Child1";
  auto& fifth = children[5]->AddComponent<Looker>();
  fifth.seen = &seen;
  fifth.earlier = children[3];
  fifth.earlierName = "Child3";
  Ref<Object> first(children[1]), rootRef(roots[2]);
  for (Object* o : {children[1], roots[2], children[3], roots[4], children[5]}) engine.Destroy(o);
  engine.Frame(0.001f);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "earlier gone; Child0 Child2 Child3 Child4 Child5; index 2; found nothing",
                      "earlier gone; Child0 Child2 Child4 Child5; index 3; found nothing"}));
  EXPECT_FALSE(first);
  EXPECT_FALSE(rootRef);
  std::vector<std::string> left;
  for (auto& c : parent.children()) left.push_back(c->name);
  EXPECT_EQ(left, (std::vector<std::string>{"Child0", "Child2", "Child4"}));
  std::vector<std::string> rootsLeft;
  for (auto& r : engine.activeScene().roots()) rootsLeft.push_back(r->name);
  EXPECT_EQ(rootsLeft, (std::vector<std::string>{"Parent", "Root0", "Root1", "Root3"}));
  // New objects take their places after the ones that stayed.
  engine.CreateObject("Child6", &parent);
  EXPECT_EQ(parent.GetChild(3)->name, "Child6");
  EXPECT_EQ(parent.childCount(), 4u);
}

TEST(TimedCalls, ByNameWithCancelAndIsInvoking) {
  Engine engine;
  struct Stopper : Component {
    int stops = 0;
    void Awake() override {
      RegisterAction("StopDomino", [this] { ++stops; });
    }
  };
  auto& s = engine.CreateObject("Domino").AddComponent<Stopper>();
  s.Invoke("StopDomino", 0.5f);
  EXPECT_TRUE(s.IsInvoking("StopDomino"));
  for (int i = 0; i < 29; ++i) engine.Frame(1 / 60.0f);
  EXPECT_EQ(s.stops, 0);
  engine.Frame(1 / 60.0f);  // frame 30 begins at 0.5 s
  EXPECT_EQ(s.stops, 1);
  EXPECT_FALSE(s.IsInvoking("StopDomino"));
  s.Invoke("StopDomino", 0.1f);
  s.CancelInvoke("StopDomino");
  for (int i = 0; i < 20; ++i) engine.Frame(1 / 60.0f);
  EXPECT_EQ(s.stops, 1);
  s.Invoke("NoSuchAction", 0.1f);
  EXPECT_EQ(engine.log().Count("NoSuchAction"), 1);
}

TEST(FrameLoop, FixedStepsFollowTheAccumulatorWithABoundedBacklog) {
  Engine engine;
  struct Counter : Component {
    int fixed = 0;
    float seenStep = 0;
    void FixedUpdate() override {
      ++fixed;
      seenStep = engine().time().deltaTime;
    }
  };
  auto& c = engine.CreateObject("C").AddComponent<Counter>();
  for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.0f);
  EXPECT_EQ(c.fixed, 50);  // one second of 0.02 s steps
  EXPECT_FLOAT_EQ(c.seenStep, 0.02f);
  c.fixed = 0;
  engine.Frame(5.0f);  // a stall counts as maximumDeltaTime, at most maxFixedSteps
  EXPECT_LE(c.fixed, engine.maxFixedSteps);
  EXPECT_NEAR(engine.time().deltaTime, engine.time().maximumDeltaTime, 1e-6);
}

}  // namespace
}  // namespace cf::test
