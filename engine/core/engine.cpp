/*
 * Owns the scenes and takes components through their life, one Frame at a time. A frame runs
 * pending starts, fixed steps, Update, routines and timed calls, then destroys what was queued,
 * switches scenes and lets the modules finish and draw. Components sit in one list addressed by
 * slot; places are emptied as components go and closed up only when nothing walks the list.
 * Destroy and, within a frame, LoadScene just record requests, and BuildBatch likewise holds back
 * activation until a tree is complete.
 */
#include "engine/core/engine.h"

#include <algorithm>

namespace cf {

namespace {
thread_local Engine* currentEngine = nullptr;
}

Scene::~Scene() = default;

void Scene::DropGoneRoots() const {
  Object::DropGone(roots_, goneRoots_);
}

Engine::Engine(EngineSetup setup)
    : clock_(setup.clock ? std::move(setup.clock) : std::make_unique<SystemClock>()),
      random_(setup.seed),
      resources_(log_, setup.resourcesRoot),
      activeScene_(std::make_unique<Scene>("Untitled")),
      survivors_(std::make_unique<Scene>("DontDestroyOnLoad")),
      previous_(currentEngine) {
  currentEngine = this;
}

Engine::~Engine() {
  // Runs the last callbacks while the members they may use still exist.
  Shutdown();
  if (currentEngine == this) currentEngine = previous_;
}

Engine* Engine::Current() {
  return currentEngine;
}

// ---- Component bookkeeping -------------------------------------------------------------------

void Engine::Register(Component* c) {
  c->slot_ = components_.size();
  components_.push_back(c);
  // Every class may have steps until its first call of the base step says otherwise.
  updateSlots_.push_back(c->slot_);
  fixedSlots_.push_back(c->slot_);
}

void Engine::Unregister(Component* c) {
  // The slot may already be empty. The place is nulled rather than erased, because walks in
  // progress go by index and other slots must not shift.
  if (c->slot_ < components_.size() && components_[c->slot_] == c) {
    components_[c->slot_] = nullptr;
    holes_ = true;
  }
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->pendingStart_) return;
  c->pendingStart_ = true;
  pendingStarts_.emplace_back(c);
}

void Engine::RunPendingStarts() {
  // Start may enable further components; they start in the same pass.
  while (!pendingStarts_.empty()) {
    // Taking the batch out leaves an empty list for QueueStart to fill while Start callbacks run;
    // the outer loop then picks those up.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      c->pendingStart_ = false;
      if (c->started_ || c->destroyed_ || !c->live_) continue;  // queued again when enabled again
      // Set before the call, so that disabling and enabling inside Start cannot queue it a second
      // time.
      c->started_ = true;
      c->Start();
    }
  }
}

// Calls a step on the components in slots and prunes those without one. A class that keeps the
// base step clears its flag during the first call, so it costs one call and is then dropped.
// Components not live or not started keep their slot, since they may step later.
template <class F>
void Engine::ForEachStepping(std::vector<size_t>& slots, bool Component::*hasStep, F&& f) {
  // The slots are in list order, so the steps run in the same order as a walk of the whole list;
  // components registered during the pass have been appended beyond n and wait for the next one.
  const size_t n = slots.size();
  bool prune = false;
  for (size_t k = 0; k < n; ++k) {
    Component* c = components_[slots[k]];
    if (!c || !(c->*hasStep)) {
      prune = true;
      continue;
    }
    if (c->live_ && c->started_ && !c->destroyed_) {
      f(c);
      if (!(c->*hasStep)) prune = true;
    }
  }
  if (prune)
    std::erase_if(slots, [&](size_t slot) {
      Component* c = components_[slot];
      return !c || !(c->*hasStep);
    });
}

template <class F>
void Engine::ForEachLive(F&& f) {
  // Components created during the pass wait for the next one; slots only empty, never move, here.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_ && !c->destroyed_) f(c);
  }
}

void Engine::NoteBatchChange(Object* object) {
  batchTouched_.emplace_back(object);
}

void Engine::Wake(Object* object) {
  if (object && !object->pendingDestroy_) object->SyncTree();
}

// Runs build with activation held back, so callbacks see finished objects. Batches nest, and only
// the end of the outermost one wakes what was touched.
void Engine::BuildBatch(const std::function<void()>& build) {
  ++batchDepth_;
  try {
    build();
  } catch (...) {
    --batchDepth_;
    throw;
  }
  if (--batchDepth_ > 0) return;
  auto touched = std::move(batchTouched_);
  batchTouched_.clear();
  for (auto& ref : touched) Wake(ref.Get());
}

// ---- Objects ---------------------------------------------------------------------------------

Object& Engine::CreateObject(const std::string& name, Object* parent) {
  // The object is owned by its parent's child list or, without a parent, by the active scene's
  // roots. It lives on the heap, so the reference holds when those lists grow.
  auto owned = std::make_unique<Object>(*this, name);
  Object& object = *owned;
  if (parent) {
    object.parent_ = parent;
    object.scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
  } else {
    object.scene_ = activeScene_.get();
    activeScene_->roots_.push_back(std::move(owned));
  }
  if (batchDepth_ > 0) NoteBatchChange(&object);
  return object;
}

Object* Engine::Instantiate(const Template* t, const Vec3& position, const Quat& rotation, Object* parent) {
  if (!t) return nullptr;
  Object* root = nullptr;
  // The batch keeps activation waiting until the template's components and the position are in
  // place. Inside another batch it waits for the outer one's end.
  BuildBatch([&] {
    root = &CreateObject(t->name, parent);
    root->activeSelf_ = t->active;
    if (t->build) t->build(*root);
    root->transform().SetPositionAndRotation(position, rotation);
  });
  return root;
}

void Engine::Destroy(Object* object) {
  if (!object || object->pendingDestroy_) return;
  // Marks only; FlushDestruction does the work later, and the flag keeps a second request out.
  object->pendingDestroy_ = true;
  pendingDestroy_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  // The same component may be queued twice; the flush skips the second entry, as the first has
  // emptied its ref or set destroyed_.
  pendingComponentDestroy_.emplace_back(component);
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  if (object->parent_) {
    log_.Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  if (object->scene_ == survivors_.get()) return;
  auto& from = object->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == object; });
  if (it == from.end()) return;
  survivors_->roots_.push_back(std::move(*it));
  from.erase(it);
  object->SetSceneRecursive(survivors_.get());
}

// Tears down a whole tree in two passes, so that its live components get OnDisable before the
// first OnDestroy runs. Refs are used because those callbacks may destroy components in the list.
// The object itself is only marked gone here and leaves its list later.
void Engine::DestroyNow(Object* object) {
  Ref<Object> self(object);
  // Every component of the tree, parents first; callbacks below may destroy some of them.
  std::vector<Ref<Component>> refs;
  auto collect = [&refs](auto& self, Object& o) -> void {
    for (auto& c : o.components_)
      if (!c->destroyed_) refs.emplace_back(c.get());
    for (auto& child : o.children_)
      if (!child->gone_) self(self, *child);
  };
  collect(collect, *object);
  for (auto& r : refs)
    if (Component* c = r.Get(); c && c->live_) {
      c->live_ = false;
      c->StopAllCoroutines();
      c->OnDisable();
    }
  for (auto& r : refs)
    if (Component* c = r.Get(); c && !c->destroyed_) {
      c->destroyed_ = true;
      c->CancelInvoke();
      if (c->awake_) c->OnDestroy();
      Unregister(c);
    }
  if (!self) return;
  // It leaves its parent's list with the other objects of this pass (DropGoneLists).
  object->MarkGone();
  if (object->parent_) goneParents_.emplace_back(object->parent_);
}

void Engine::DropGoneLists() {
  auto parents = std::move(goneParents_);
  goneParents_.clear();
  for (auto& parent : parents)
    if (Object* p = parent.Get()) p->DropGoneChildren();
  activeScene_->DropGoneRoots();
  survivors_->DropGoneRoots();
}

void Engine::FlushDestruction() {
  // OnDisable and OnDestroy may queue more destruction, so this repeats until both queues stay
  // empty.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    auto components = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& r : components) {
      Component* c = r.Get();
      if (!c || c->destroyed_) continue;
      if (c->live_) {
        c->live_ = false;
        c->StopAllCoroutines();
        c->OnDisable();
      }
      if (!r) continue;
      c->destroyed_ = true;
      c->CancelInvoke();
      if (c->awake_) c->OnDestroy();
      Unregister(c);
      if (!r) continue;
      auto& list = c->object_->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) {
        // Held here until after the erase, so the destructor runs when the list is whole again.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
      }
    }
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : objects)
      if (Object* o = r.Get()) DestroyNow(o);
    DropGoneLists();
  }
}

void Engine::CloseComponentGaps() {
  // Nothing walks the list at this point. Every walk skips empty places, so a teardown closes them
  // once at its end rather than after each of its objects.
  if (!holes_) return;
  holes_ = false;
  size_t kept = 0;
  // The slot lists hold indices into components_, so they are rebuilt with the move: for A, empty,
  // B, B goes from slot 2 to 1 and the list shrinks to 2. Order is kept.
  updateSlots_.clear();
  fixedSlots_.clear();
  for (Component* c : components_)
    if (c) {
      c->slot_ = kept;
      if (c->hasUpdate_) updateSlots_.push_back(kept);
      if (c->hasFixedUpdate_) fixedSlots_.push_back(kept);
      components_[kept++] = c;
    }
  components_.resize(kept);
}

// ---- Searches --------------------------------------------------------------------------------

namespace {
// Depth first, parents before children. An inactive object hides its whole subtree from the
// search.
template <class Pred>
Object* FindIn(const std::vector<std::unique_ptr<Object>>& list, Pred&& pred) {
  for (auto& o : list) {
    if (!o->activeSelf()) continue;
    if (pred(*o)) return o.get();
    if (Object* found = FindIn(o->children(), pred)) return found;
  }
  return nullptr;
}
template <class Pred>
void FindAllIn(const std::vector<std::unique_ptr<Object>>& list, Pred&& pred, std::vector<Object*>& out) {
  for (auto& o : list) {
    if (!o->activeSelf()) continue;
    if (pred(*o)) out.push_back(o.get());
    FindAllIn(o->children(), pred, out);
  }
}
}  // namespace

std::vector<Scene*> Engine::LoadedScenes() const {
  return {activeScene_.get(), survivors_.get()};
}

Object* Engine::Find(const std::string& name) const {
  // The active scene is searched before the survivors, so it wins when both hold the name.
  for (Scene* s : LoadedScenes())
    if (Object* o = FindIn(s->roots(), [&](const Object& x) { return x.name == name; })) return o;
  return nullptr;
}

Object* Engine::FindWithTag(const std::string& tag) const {
  for (Scene* s : LoadedScenes())
    if (Object* o = FindIn(s->roots(), [&](const Object& x) { return x.tag == tag; })) return o;
  return nullptr;
}

std::vector<Object*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (Scene* s : LoadedScenes())
    FindAllIn(
        s->roots(), [&](const Object& x) { return x.tag == tag; }, out);
  return out;
}

// ---- Scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  sceneBuilders_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log_.Error("Scene '" + name +
               "' couldn't be loaded because it has not been added to the build settings.");
    return;
  }
  // During a frame callbacks may still be using the old scene, so the switch waits for its end. A
  // later request in the same frame replaces this one.
  if (inFrame_)
    pendingScene_ = name;
  else
    SwitchScene(name);
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  if (!HasScene(name)) {
    log_.Error("Scene '" + name +
               "' couldn't be loaded because it has not been added to the build settings.");
    // Marked done though nothing was activated, so that code waiting on isDone does not wait for
    // ever.
    load->isDone = true;
    return load;
  }
  sceneLoads_.push_back(load);
  return load;
}

void Engine::TearDownScene(Scene& scene) {
  FlushDestruction();
  scene.DropGoneRoots();
  // Roots go last to first. Looping until the list is empty also takes in roots that callbacks add
  // to this scene during the teardown.
  while (!scene.roots_.empty()) {
    Object* root = scene.roots_.back().get();
    root->pendingDestroy_ = true;
    DestroyNow(root);
    FlushDestruction();
    DropGoneLists();  // the root just marked gone comes off the end
  }
  CloseComponentGaps();
}

void Engine::SwitchScene(const std::string& name) {
  for (auto& m : modules_) m->SceneUnloading(*this);
  // Must happen while the old scene is still activeScene_, because DropGoneLists sweeps only that
  // one and the survivors; otherwise the teardown loop would never end.
  TearDownScene(*activeScene_);
  activeScene_ = std::make_unique<Scene>(name);
  auto builder = sceneBuilders_.at(name);  // a copy: the builder may register scenes
  BuildBatch([&] { builder(*this); });
}

void Engine::ProcessSceneLoads() {
  // A load takes at least one frame; then it waits, loaded, until its activation is allowed.
  std::vector<std::shared_ptr<SceneLoad>> waiting;
  for (auto& load : sceneLoads_) {
    // A load asked for in an Update reaches 0.9 at that frame's end and can activate at the end of
    // the next.
    if (load->progress < 0.9f) {
      load->progress = 0.9f;
      waiting.push_back(load);
      continue;
    }
    // One load held back also holds those behind it, so scenes activate in the order they were
    // requested.
    if (!load->allowSceneActivation || !waiting.empty()) {
      waiting.push_back(load);
      continue;
    }
    SwitchScene(load->sceneName);
    load->progress = 1.0f;
    load->activated = true;
    load->isDone = true;
  }
  sceneLoads_ = std::move(waiting);
}

// ---- The frame loop --------------------------------------------------------------------------

void Engine::RunFixedSteps(float dt) {
  const float step = time_.fixedDeltaTime;
  fixedAccumulator_ += dt;
  const float frameDelta = time_.deltaTime;
  // Callbacks reading deltaTime during fixed steps see the step length; the frame's value is put
  // back at the end.
  time_.deltaTime = step;
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried over. The margin
  // keeps rounding from delaying a step that is just due.
  while (fixedAccumulator_ + 1e-7 >= step && steps < maxFixedSteps) {
    ForEachStepping(fixedSlots_, &Component::hasFixedUpdate_, [](Component* c) { c->FixedUpdate(); });
    for (auto& m : modules_) m->FixedStep(*this, step);
    RunPendingStarts();
    fixedAccumulator_ -= step;
    ++steps;
  }
  // A backlog beyond the bound is dropped rather than carried into the next frames.
  if (steps == maxFixedSteps && fixedAccumulator_ >= step) fixedAccumulator_ = 0;
  time_.deltaTime = frameDelta;
}

void Engine::Frame(float deltaSeconds) {
  // This frame may run inside another engine's, so the engine that was current is put back at the
  // end.
  Engine* outer = currentEngine;
  currentEngine = this;
  inFrame_ = true;
  float dt = std::clamp(deltaSeconds, 0.0f, time_.maximumDeltaTime);
  time_.deltaTime = dt;
  time_.time += dt;
  ++time_.frameCount;

  for (auto& m : modules_) m->BeginFrame(*this);
  RunPendingStarts();
  RunFixedSteps(dt);
  RunPendingStarts();
  ForEachStepping(updateSlots_, &Component::hasUpdate_, [](Component* c) { c->Update(); });
  ForEachLive([](Component* c) {
    if (!c->routines_.empty()) c->RunRoutines();
  });
  // Timed calls run on disabled components too, as long as the component lives.
  {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = components_[i]; c && !c->destroyed_ && !c->timedCalls_.empty()) c->RunTimedCalls();
  }
  FlushDestruction();
  CloseComponentGaps();
  if (!pendingScene_.empty()) {
    // Emptied before the switch, so a LoadScene made by the scene builder is kept for the next
    // frame.
    std::string next = std::exchange(pendingScene_, {});
    SwitchScene(next);
  }
  ProcessSceneLoads();
  for (auto& m : modules_) m->LateFrame(*this);
  for (auto& m : modules_) m->Draw(*this);
  inFrame_ = false;
  currentEngine = outer;
}

void Engine::SendApplicationPause(bool paused) {
  ForEachLive([&](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
  ForEachLive([](Component* c) { c->OnApplicationQuit(); });
}

void Engine::Shutdown() {
  Engine* outer = currentEngine;
  // Callbacks during the teardown find this engine through Current(), even if another was current.
  currentEngine = this;
  pendingScene_.clear();
  sceneLoads_.clear();
  TearDownScene(*activeScene_);
  // Survivors go last, so they still exist while the active scene's callbacks run.
  TearDownScene(*survivors_);
  currentEngine = outer;
}

}  // namespace cf
