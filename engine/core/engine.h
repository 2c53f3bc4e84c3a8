#pragma once
// The engine: scenes and their objects, the frame loop, and the services a test injects (clock,
// random generator, log, resources, layers).
//
// One frame, in order:
//   1. modules' BeginFrame (input)
//   2. Start for components enabled since the last frame
//   3. fixed physics steps at fixedDeltaTime from an accumulator (at most maxFixedSteps per frame):
//      each runs the components' FixedUpdate, then the modules' FixedStep (the physics world steps
//      and reports contacts and triggers)
//   4. Start for components made during the physics steps, then Update of every live component
//   5. step-wise routines
//   6. timed calls that are due
//   7. deferred destruction, then a scene switch if one was asked for
//   8. modules' LateFrame, then Draw
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_time.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"

namespace cf {

using SceneBuilder = std::function<void(Engine&)>;

// A background scene load: loads, then waits for activation to be allowed.
struct SceneLoad {
  std::string sceneName;
  bool allowSceneActivation = true;
  // The scene is loaded and ready (and, once activation is allowed, switched to).
  bool isDone = false;
  bool activated = false;
  float progress = 0;
};

struct EngineSetup {
  std::filesystem::path resourcesRoot = "resources";
  uint64_t seed = 1;
  std::unique_ptr<Clock> clock;  // the system clock when empty
};

class Engine {
 public:
  explicit Engine(EngineSetup setup = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread (the most recent one alive): what class-wide accessors search.
  static Engine* Current();

  // Services.
  Log& log() { return log_; }
  const Clock& clock() const { return *clock_; }
  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  Layers& layers() { return layers_; }
  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  int maxFixedSteps = 8;

  // Modules.
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    modules_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

  // Objects.
  Object& CreateObject(const std::string& name, Object* parent = nullptr);
  // A fresh copy of the template's tree at a pose; nullptr for no template.
  Object* Instantiate(const Template* t, const Vec3& position = Vec3(0),
                      const Quat& rotation = IdentityRotation(), Object* parent = nullptr);
  void Destroy(Object* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(Object* object);

  // Builds objects without running their callbacks, then wakes the whole batch at once, so that
  // components set up by a builder see their final fields when they are created.
  void BuildBatch(const std::function<void()>& build);

  // Searches (active objects only unless asked; the active scene, then the surviving objects).
  Object* Find(const std::string& name) const;
  Object* FindWithTag(const std::string& tag) const;
  std::vector<Object*> FindAllWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Scene* s : LoadedScenes())
      for (auto& root : s->roots())
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Scenes.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) > 0; }
  // Switches to the named scene at the end of this frame (at once when no frame is running).
  void LoadScene(const std::string& name);
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  Scene& activeScene() { return *activeScene_; }
  Scene& survivorScene() { return *survivors_; }
  std::vector<Scene*> LoadedScenes() const;

  // The frame loop.
  void Frame(float deltaSeconds);
  bool inFrame() const { return inFrame_; }
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  // Asks the app to end after this frame (a quit button); the platform's loop reads it.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Tears down every object (OnDisable, OnDestroy), as at the end of the app.
  void Shutdown();

  // Live components, for modules that walk them; slots of destroyed ones are empty.
  const std::vector<Component*>& liveComponents() const { return components_; }

 private:
  friend class Object;
  friend class Component;

  void Register(Component* c);
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void RunPendingStarts();
  void RunFixedSteps(float dt);
  void FlushDestruction();
  void DestroyNow(Object* object);
  // The objects destroyed in this pass leave their lists, one pass over each list.
  void DropGoneLists();
  // The empty places destroyed components left in the component list are closed up.
  void CloseComponentGaps();
  void SwitchScene(const std::string& name);
  void ProcessSceneLoads();
  void TearDownScene(Scene& scene);
  template <class F>
  void ForEachLive(F&& f);
  // The live, started components among `slots` whose step is still wanted; prunes the rest.
  template <class F>
  void ForEachStepping(std::vector<size_t>& slots, bool Component::*hasStep, F&& f);
  // Inside a batch, objects whose callbacks wait for the batch to end.
  void NoteBatchChange(Object* object);
  void Wake(Object* object);

  Log log_;
  std::unique_ptr<Clock> clock_;
  Random random_;
  Resources resources_;
  Layers layers_;
  FrameTime time_;
  double fixedAccumulator_ = 0;
  std::vector<std::unique_ptr<Module>> modules_;
  std::map<std::string, SceneBuilder> sceneBuilders_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> survivors_;
  std::vector<Component*> components_;
  // Slots of the components whose per-frame and fixed steps may still be wanted, in list order.
  std::vector<size_t> updateSlots_, fixedSlots_;
  bool holes_ = false;  // destroyed components left empty slots in components_
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  std::vector<Ref<Object>> goneParents_;  // parents of objects marked gone in this pass
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoad>> sceneLoads_;
  int batchDepth_ = 0;
  std::vector<Ref<Object>> batchTouched_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

// The class-wide accessor pattern: the cached component, else the one in the loaded scenes, else a
// new object of the given name carrying a new one.
template <class T>
T& FindOrCreate(Ref<T>& cache, const std::string& objectName) {
  if (!cache) {
    Engine* engine = Engine::Current();
    T* found = engine->FindObjectOfType<T>();
    if (!found) found = &engine->CreateObject(objectName).AddComponent<T>();
    cache.Reset(found);
  }
  return *cache.Get();
}

}  // namespace cf
