#pragma once
// A behaviour attached to an object. The engine calls the callbacks it overrides:
//
//   Awake       once, when its object is first active in the hierarchy ("created")
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first frame step
//   FixedUpdate each physics step, before the world steps
//   Update      each frame
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, when it or its object is destroyed (only if it was ever created)
//   OnCollisionEnter / OnTriggerEnter   when the physics world reports a contact or trigger
//   OnApplicationPause / OnApplicationQuit
//
// Timed calls by name and step-wise routines live here; disabling the component ends its routines
// but not its timed calls.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace cf {

class Object;
class Transform;
class Engine;
struct Collision;
class Collider;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base steps mark the component as having none, so the frame loop stops calling them; an
  // override must therefore not call the base version.
  virtual void FixedUpdate() { hasFixedUpdate_ = false; }
  virtual void Update() { hasUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Timed calls. The named form calls the action registered under that name.
  void RegisterAction(const std::string& name, std::function<void()> action);
  void Invoke(const std::string& name, float delaySeconds);
  void Invoke(const std::string& name, float delaySeconds, std::function<void()> action);
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const { return !timedCalls_.empty(); }
  void CancelInvoke(const std::string& name);
  void CancelInvoke() { timedCalls_.clear(); }

  // Step-wise routines. Starting one runs it to its first wait at once.
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines() { routines_.clear(); }
  int RoutineCount() const;

 private:
  friend class Object;
  friend class Engine;

  struct TimedCall {
    std::string name;
    double due;
    long long order;
    std::function<void()> action;
  };
  struct RunningRoutine {
    int id;
    Routine routine;
  };

  void RunRoutines();
  void RunTimedCalls();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool pendingStart_ = false;
  bool hasUpdate_ = true;
  bool hasFixedUpdate_ = true;
  size_t slot_ = 0;  // place in the engine's component list
  std::unordered_map<std::string, std::function<void()>> actions_;
  std::vector<TimedCall> timedCalls_;
  std::vector<RunningRoutine> routines_;
  int nextRoutineId_ = 1;
};

}  // namespace cf
