#pragma once
// The pointer: the mouse, or the first touch, as the player's finger. Input is a module: its
// BeginFrame reads the window's events (or the scripted pointer's next step) once per frame, so every
// component sees the same pointer state for the whole frame.
//
// Positions are screen pixels with the origin at the bottom left and z = 0, matching
// Camera::WorldToScreenPoint.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/input/scripted_pointer.h"

union SDL_Event;

namespace cf {

class Engine;
class Window;

enum class Key { Escape, F12, Backspace, Return, Delete, Left, Right, Home, End, Tab, F11, R, N, M };

// What a window event says about the app: it went to the background (minimised, lost the focus, or
// the system sent the app away), came back, or changed size.
enum class WindowChange { None, ToBackground, ToForeground, Resized };

class Input : public Module {
 public:
  // With a window, events come from SDL; without one, only from the script and injected samples.
  explicit Input(Window* window = nullptr);
  ~Input() override;

  static Input* Of(Engine& engine);

  // Static accessors for the current engine (false / zero when it has no Input module).
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vec3 mousePosition();
  static bool IsPointerOverUi();
  static bool GetKeyDown(Key key);
  // Scroll wheel movement this frame (positive: away from the user).
  static float mouseScrollDelta();

  // With multi-touch off only the first finger counts; later fingers are ignored until it lifts.
  bool multiTouchEnabled = true;
  int touchCount() const { return touchCount_; }

  // Per-instance state of the frame.
  bool buttonDown(int button) const;
  bool button(int button) const;
  bool buttonUp(int button) const;
  Vec3 position() const { return Vec3(position_, 0); }
  bool keyDown(Key key) const;
  float scrollDelta() const { return scroll_; }
  // Text typed this frame (while text entry is on).
  const std::string& typedText() const { return typed_; }
  bool quitRequested() const { return quit_; }
  // The window's size changed this frame (Screen is already updated).
  bool resized() const { return resized_; }
  // The app is in the background since an event of this frame or an earlier one (and not back yet).
  bool inBackground() const { return background_; }
  // The platform's loop saw the app come back while it was not reading frames.
  void ReturnedToForeground() { background_ = false; }
  // What the event says about the app's window (events of other windows say nothing).
  static WindowChange Classify(const SDL_Event& event);

  // The headless pointer.
  ScriptedPointer& script() { return script_; }
  // Sets the pointer for the next frame directly (tests); overrides the script for that frame.
  void InjectPointer(Vec2 position, bool held);
  void InjectKey(Key key);
  void InjectText(const std::string& text);
  void InjectScroll(float delta);

  // The interface answers "is this screen point over an interactive element?".
  void SetUiHitTest(std::function<bool(Vec2)> test) { uiHitTest_ = std::move(test); }
  bool PointerOverUi() const;
  // Text entry for input fields (SDL's text input events and on-screen keyboard).
  void StartTextInput();
  void StopTextInput();
  bool textInputActive() const { return textInput_; }

  void BeginFrame(Engine& engine) override;

 private:
  void ReadEvents();
  void Apply(PointerSample sample);

  Window* window_;
  ScriptedPointer script_;
  bool injected_ = false;
  PointerSample injectedSample_;
  std::vector<Key> injectedKeys_;
  std::string injectedText_;
  float injectedScroll_ = 0;

  // Device state gathered from events.
  bool deviceHeld_ = false;
  Vec2 devicePosition_{0};
  long long primaryFinger_ = -1;
  int touchCount_ = 0;

  // Frame state.
  Vec2 position_{0};
  bool held_ = false, down_ = false, up_ = false;
  bool heldRight_ = false, downRight_ = false, upRight_ = false;
  bool deviceRight_ = false;
  bool deviceDownSeen_ = false;
  bool pendingRelease_ = false;
  std::vector<Key> keys_;
  std::string typed_;
  float scroll_ = 0;
  bool quit_ = false;
  bool resized_ = false;
  bool background_ = false;
  bool textInput_ = false;
  std::function<bool(Vec2)> uiHitTest_;
};

}  // namespace cf
