#pragma once
// Step-wise routines as C++20 coroutines.
//
//   Routine DiaCountAni(float target, float current) {
//     co_await diaTextDelay;        // a WaitForSeconds made once and reused
//     while (current < target) { ...; co_await NextFrame{}; }
//   }
//
// A routine runs up to its first co_await when it is started, then resumes in the routine stage of
// later frames. It belongs to the component that started it: disabling or destroying that component
// ends it.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace cf {

class FrameTime;

// Resume in the next frame.
struct NextFrame {};

// Resume in the first frame whose time is at least the given number of seconds after the wait began.
struct WaitSeconds {
  float seconds;
};

// The same wait as a value made once and awaited many times (the engine's reusable timed wait).
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds = 0) : seconds_(seconds) {}
  float Seconds() const { return seconds_; }

 private:
  float seconds_;
};

// Resume in the first frame in which the condition holds (tested once per frame).
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    const FrameTime* time = nullptr;
    // What the routine waits for: a frame number, a time, a condition, or a nested routine.
    long long resumeFrame = 0;
    double resumeTime = -1;
    std::function<bool()> until;
    Handle child;
    std::string failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitSeconds wait);
    std::suspend_always await_transform(const WaitForSeconds& wait) {
      return await_transform(WaitSeconds{wait.Seconds()});
    }
    std::suspend_always await_transform(WaitUntil wait);
    // Runs a nested routine to its end before going on.
    std::suspend_always await_transform(Routine&& nested);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return bool(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  // Engine side: bind to the frame clock and run the first step.
  void Begin(const FrameTime& time);
  // Engine side: resume when what it waits for has come; true while it still has work.
  bool Step();
  // The text of a failure that ended the routine, if one did.
  std::string TakeFailure();

 private:
  Handle handle_;
};

}  // namespace cf
