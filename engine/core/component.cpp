/*
 * Runs a component's delayed calls and routines, and passes enable changes on to its object.
 * Invoke queues into timedCalls_, and StartCoroutine runs a routine to its first wait and keeps
 * the rest in routines_; Engine::Frame then advances the routines before the timed calls. Both
 * passes run user code that may change those lists, so they look up each entry afresh.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace cf {

Component::~Component() = default;

Transform& Component::transform() const {
  return object_->transform();
}

Engine& Component::engine() const {
  return object_->engine();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_) return;
  // Inside a batch the object is only noted, so that its callbacks wait until BuildBatch ends.
  if (object_->engine().batchDepth_ == 0)
    object_->SyncTree();
  else
    object_->engine().NoteBatchChange(object_);
}

void Component::RegisterAction(const std::string& name, std::function<void()> action) {
  actions_[name] = std::move(action);
}

void Component::Invoke(const std::string& name, float delaySeconds) {
  auto it = actions_.find(name);
  if (it == actions_.end()) {
    engine().log().Warning("Trying to Invoke method: " + object_->name + "." + name + " couldn't be called.");
    return;
  }
  // Passes a copy, so registering another action under the name later does not change calls
  // already queued.
  Invoke(name, delaySeconds, it->second);
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> action) {
  // Counts across all components; it only breaks ties between calls due at the same time.
  static long long order = 0;
  timedCalls_.push_back(
      {name, engine().time().time + std::max(0.0f, delaySeconds), ++order, std::move(action)});
}

bool Component::IsInvoking(const std::string& name) const {
  return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](auto& t) { return t.name == name; });
}

void Component::CancelInvoke(const std::string& name) {
  std::erase_if(timedCalls_, [&](auto& t) { return t.name == name; });
}

int Component::StartCoroutine(Routine routine) {
  if (!routine.Valid()) return 0;
  if (!live_) {
    engine().log().Warning("Coroutine couldn't be started because the the game object '" + object_->name +
                           "' is inactive!");
    return 0;
  }
  int id = nextRoutineId_++;
  routine.Begin(engine().time());
  if (auto failure = routine.TakeFailure(); !failure.empty())
    engine().log().Error("Routine on " + object_->name + " failed: " + failure);
  // A routine that finished in its first step is not kept but still gets an id; 0 means it was
  // never started.
  if (!routine.Done()) routines_.push_back({id, std::move(routine)});
  return id;
}

void Component::StopCoroutine(int id) {
  std::erase_if(routines_, [&](auto& r) { return r.id == id; });
}

int Component::RoutineCount() const {
  return static_cast<int>(routines_.size());
}

void Component::RunRoutines() {
  if (routines_.empty()) return;  // most components never run one; skip the bookkeeping
  // Routines started during this pass wait for the next frame; a stopped one vanishes mid-pass.
  std::vector<int> ids;
  for (auto& r : routines_) ids.push_back(r.id);
  Ref<Component> self(this);
  for (int id : ids) {
    if (!self || !live_) return;
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
    if (it == routines_.end()) continue;
    // Move it out while it runs, so that starting or stopping routines inside it is safe.
    Routine running = std::move(it->routine);
    routines_.erase(it);
    bool more = running.Step();
    if (auto failure = running.TakeFailure(); !failure.empty())
      engine().log().Error("Routine on " + object_->name + " failed: " + failure);
    if (more && self && live_) routines_.push_back({id, std::move(running)});
  }
  // Continued routines were put back at the end; sorting by id restores the order they were
  // started in, so 2, 3, 1 becomes 1, 2, 3.
  std::sort(routines_.begin(), routines_.end(), [](auto& a, auto& b) { return a.id < b.id; });
}

void Component::RunTimedCalls() {
  if (timedCalls_.empty()) return;
  // The small margin lets a call due this frame run despite rounding.
  double now = engine().time().time + 1e-6;
  Ref<Component> self(this);
  // Due calls run in the order of their due times, then the order they were asked for.
  for (;;) {
    if (!self) return;
    auto due = timedCalls_.end();
    for (auto it = timedCalls_.begin(); it != timedCalls_.end(); ++it)
      if (it->due <= now &&
          (due == timedCalls_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)))
        due = it;
    if (due == timedCalls_.end()) return;
    // Taken off the list before it runs, so the action can queue its own name again. With no
    // delay, that new call is due at once and runs in this same pass.
    auto action = std::move(due->action);
    std::string name = due->name;
    timedCalls_.erase(due);
    try {
      action();
    } catch (const std::exception& e) {
      engine().log().Error("Timed call " + name + " failed: " + e.what());
    }
  }
}

}  // namespace cf
