/*
 * Drives coroutines from the frame clock. Awaiting a value stores in the promise what to wait for
 * and suspends; Step, called later, tests those fields and resumes once they all allow it. Begin
 * must come first, because the waits read the clock it binds, and that clock must outlive the
 * routine. A nested routine hangs from its parent's promise and is stepped through it.
 */
#include "engine/core/routine.h"

#include "engine/core/frame_time.h"

namespace cf {

namespace {
// Waits are compared with a small allowance so that 18 frames of 1/60 s make 0.3 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Returning normally from here takes the coroutine to its final suspend point, so it counts as
// done while the text waits in the promise for TakeFailure.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown failure";
  }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  resumeFrame = time->frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) {
  resumeTime = time->time + wait.seconds;
  resumeFrame = time->frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
  until = std::move(wait.condition);
  resumeFrame = time->frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
  // The handle is moved out so that the awaited temporary does not destroy the coroutine. `run`
  // borrows it for the first step, then gives it back for the same reason.
  child = std::exchange(nested.handle_, {});
  if (child) {
    Routine run(child);
    run.Begin(*time);
    child = std::exchange(run.handle_, {});
  }
  return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) {
    if (handle_.promise().child) handle_.promise().child.destroy();
    handle_.destroy();
  }
}

void Routine::Begin(const FrameTime& time) {
  if (!handle_) return;
  handle_.promise().time = &time;
  handle_.resume();
}

bool Routine::Step() {
  if (!handle_ || handle_.done()) return false;
  auto& p = handle_.promise();
  if (p.child) {
    Routine nested(p.child);
    nested.handle_.promise().time = p.time;
    bool more = nested.Step();
    // Taken before `nested` is destroyed, because the text lives in its promise.
    if (!nested.handle_.promise().failure.empty()) p.failure = nested.TakeFailure();
    if (more) {
      p.child = std::exchange(nested.handle_, {});
      return true;
    }
    p.child = {};  // nested is destroyed with its Routine here
    if (!p.failure.empty()) return false;
    p.resumeFrame = 0;
  }
  const FrameTime& t = *p.time;
  if (t.frameCount < p.resumeFrame) return true;
  // 0.3f widens to about 0.300000012, so without the slack a clock at 0.3 would wait one frame
  // more.
  if (p.resumeTime >= 0 && t.time + kTimeSlack < p.resumeTime) return true;
  if (p.until && !p.until()) return true;
  // Cleared before resuming: the coroutine sets its next wait during resume, and clearing
  // afterwards would wipe it.
  p.resumeTime = -1;
  p.until = nullptr;
  handle_.resume();
  return !handle_.done();
}

std::string Routine::TakeFailure() {
  if (!handle_) return {};
  return std::exchange(handle_.promise().failure, {});
}

}  // namespace cf
