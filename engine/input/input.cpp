/*
 * Gathers mouse, touch, keyboard, injected and scripted input into one state per frame. BeginFrame
 * clears the last frame's events, lets ReadEvents drain the SDL queue into the device fields, adds
 * what was injected, picks one pointer sample and hands it to Apply, which derives press and
 * release. The static queries find the current engine's Input and read that state, so their
 * answers hold until the next BeginFrame. Without a window no events are read, and input comes
 * from injection or the script.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/desktop.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"

namespace cf {

namespace {

// Keys not listed give nothing, and ReadEvents drops them. Both Enter keys read as Key::Return.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_F12:
      return Key::F12;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_F11:
      return Key::F11;
    case SDLK_r:
      return Key::R;
    case SDLK_n:
      return Key::N;
    case SDLK_m:
      return Key::M;
    default:
      return std::nullopt;
  }
}

// Null when no engine is current; the static queries then answer false or zero.
Input* CurrentInput() {
  Engine* e = Engine::Current();
  return e ? Input::Of(*e) : nullptr;
}

}  // namespace

// Losing focus counts as going to the background just as minimising does, and gaining focus counts
// as coming back.
WindowChange Input::Classify(const SDL_Event& e) {
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return WindowChange::ToBackground;
    case SDL_APP_DIDENTERFOREGROUND:
      return WindowChange::ToForeground;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return WindowChange::ToBackground;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return WindowChange::ToForeground;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          return WindowChange::Resized;
        default:
          return WindowChange::None;
      }
    default:
      return WindowChange::None;
  }
}

Input::Input(Window* window) : window_(window) {
  // SDL turns text entry on by itself on desktops; it belongs to focused input fields only.
  if (window_) Desktop()->StopTextInput();
}

Input::~Input() = default;

Input* Input::Of(Engine& engine) {
  return engine.GetModule<Input>();
}

bool Input::GetMouseButtonDown(int button) {
  Input* i = CurrentInput();
  return i && i->buttonDown(button);
}
bool Input::GetMouseButton(int button) {
  Input* i = CurrentInput();
  return i && i->button(button);
}
bool Input::GetMouseButtonUp(int button) {
  Input* i = CurrentInput();
  return i && i->buttonUp(button);
}
Vec3 Input::mousePosition() {
  Input* i = CurrentInput();
  return i ? i->position() : Vec3(0);
}
bool Input::IsPointerOverUi() {
  Input* i = CurrentInput();
  return i && i->PointerOverUi();
}
bool Input::GetKeyDown(Key key) {
  Input* i = CurrentInput();
  return i && i->keyDown(key);
}
float Input::mouseScrollDelta() {
  Input* i = CurrentInput();
  return i ? i->scrollDelta() : 0.0f;
}

// 0 is the left button and 1 the right; other numbers read as not pressed.
bool Input::buttonDown(int b) const {
  return b == 0 ? down_ : b == 1 ? downRight_ : false;
}
bool Input::button(int b) const {
  return b == 0 ? held_ : b == 1 ? heldRight_ : false;
}
bool Input::buttonUp(int b) const {
  return b == 0 ? up_ : b == 1 ? upRight_ : false;
}
// SDL repeats SDL_KEYDOWN while a key is held, so a held key reads as down again in a frame that
// brings a repeat.
bool Input::keyDown(Key key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool Input::PointerOverUi() const {
  return uiHitTest_ && uiHitTest_(position_);
}

// Replaces the pointer for the next BeginFrame only, and the last call before it wins. A press
// that should last several frames has to be injected before each of them.
void Input::InjectPointer(Vec2 position, bool held) {
  injected_ = true;
  injectedSample_ = PointerSample{position, held};
}
void Input::InjectKey(Key key) {
  injectedKeys_.push_back(key);
}
// Reaches typed_ only if text input is on at the next BeginFrame, which otherwise drops it.
void Input::InjectText(const std::string& text) {
  injectedText_ += text;
}
void Input::InjectScroll(float delta) {
  injectedScroll_ += delta;
}

void Input::StartTextInput() {
  // Set without a window too, so injected text is accepted in a headless run.
  textInput_ = true;
  if (window_) Desktop()->StartTextInput();
}

void Input::StopTextInput() {
  textInput_ = false;
  if (window_) Desktop()->StopTextInput();
}

void Input::ReadEvents() {
  const float w = static_cast<float>(window_->drawableWidth()),
              h = static_cast<float>(window_->drawableHeight());
  // Window coordinates (origin top-left) to the game's screen pixels (origin bottom-left), which lie
  // where Screen::placement() says in the drawable.
  const Rect game = Screen::placement();
  // Scales window units to drawable pixels, flips y and subtracts the game's origin. With an
  // 800x600 window, a 1600x1200 drawable and the origin at (100, 0), the point (400, 150) becomes
  // (800 - 100, 1199 - 300) = (700, 899). A window size of zero falls back to scale 1 to avoid
  // dividing by it.
  auto toPixels = [&](float x, float y) {
    float sx = window_->windowWidth() > 0 ? w / window_->windowWidth() : 1;
    float sy = window_->windowHeight() > 0 ? h / window_->windowHeight() : 1;
    return Vec2(x * sx - game.x, std::max(0.0f, h - 1 - y * sy) - game.y);
  };
  // SDL gives finger positions as fractions of the window, so the drawable size alone scales them:
  // 0.5 of 1600 is 800.
  auto fingerToPixels = [&](float fx, float fy) {
    return Vec2(fx * w - game.x, std::max(0.0f, h - 1 - fy * h) - game.y);
  };
  // A press in the bands beside the game's screen is no press on it.
  auto onGame = [&](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < game.width && p.y < game.height; };
  SDL_Event e;
  while (Desktop()->PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // BeginFrame does not clear this, unlike the flags that describe a single frame.
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        switch (Classify(e)) {
          case WindowChange::Resized:
            Screen::FitToDrawable(window_->drawableWidth(), window_->drawableHeight());
            resized_ = true;
            break;
          case WindowChange::ToBackground:
            background_ = true;
            break;
          case WindowChange::ToForeground:
            background_ = false;
            break;
          case WindowChange::None:
            break;
        }
        break;
      case SDL_MOUSEMOTION:
        // Touches are read as fingers; while a finger is down the mouse does not move the pointer.
        if (e.motion.which == SDL_TOUCH_MOUSEID || primaryFinger_ >= 0) break;
        devicePosition_ = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || primaryFinger_ >= 0) break;
        bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
        const Vec2 at = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Only presses are tested against the game's area: a release in the bands must still end
        // the hold.
        if (pressed && !onGame(at)) break;
        devicePosition_ = at;
        if (e.button.button == SDL_BUTTON_LEFT) {
          // Remembers a press whose release arrives in the same batch, which deviceHeld_ alone
          // would lose.
          if (pressed) deviceDownSeen_ = true;
          deviceHeld_ = pressed;
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          deviceRight_ = pressed;
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        scroll_ += e.wheel.preciseY;
        break;
      case SDL_FINGERDOWN:
        // The first finger down drives the pointer, and -1 means there is none. Later fingers only
        // change the count.
        if (primaryFinger_ < 0) {
          if (!onGame(fingerToPixels(e.tfinger.x, e.tfinger.y))) break;
          primaryFinger_ = static_cast<long long>(e.tfinger.fingerId);
          devicePosition_ = fingerToPixels(e.tfinger.x, e.tfinger.y);
          deviceHeld_ = true;
          deviceDownSeen_ = true;
          touchCount_ = 1;
        } else if (multiTouchEnabled) {
          ++touchCount_;
        }
        break;
      case SDL_FINGERMOTION:
        if (static_cast<long long>(e.tfinger.fingerId) == primaryFinger_)
          devicePosition_ = fingerToPixels(e.tfinger.x, e.tfinger.y);
        break;
      case SDL_FINGERUP:
        // When the primary finger lifts, another one still down does not take over; the next
        // finger to land becomes primary.
        if (static_cast<long long>(e.tfinger.fingerId) == primaryFinger_) {
          devicePosition_ = fingerToPixels(e.tfinger.x, e.tfinger.y);
          deviceHeld_ = false;
          primaryFinger_ = -1;
          touchCount_ = 0;
        } else if (multiTouchEnabled && touchCount_ > 1) {
          // The count stays at 1 or more while the primary finger is down. After that finger lifts
          // it is 0, and late releases of the others leave it there.
          --touchCount_;
        }
        break;
      case SDL_KEYDOWN:
        if (auto k = KeyOf(e.key.keysym.sym)) keys_.push_back(*k);
        break;
      case SDL_TEXTINPUT:
        if (textInput_) typed_ += e.text.text;
        break;
      default:
        break;
    }
  }
}

// Press and release come from comparing the sample with the last held_, so held_ is overwritten
// only after both. Held in frames 1 and 2 and released in 3 gives down_ in 1 and up_ in 3.
void Input::Apply(PointerSample sample) {
  down_ = sample.held && !held_;
  up_ = !sample.held && held_;
  held_ = sample.held;
  position_ = sample.position;
}

void Input::BeginFrame(Engine& engine) {
  down_ = up_ = false;
  downRight_ = upRight_ = false;
  keys_.clear();
  typed_.clear();
  scroll_ = 0;
  resized_ = false;
  deviceDownSeen_ = false;

  if (window_) ReadEvents();
  // Injected keys join the device's keys, and the queue is emptied so that they count for one
  // frame only.
  keys_.insert(keys_.end(), injectedKeys_.begin(), injectedKeys_.end());
  injectedKeys_.clear();
  if (textInput_) typed_ += injectedText_;
  injectedText_.clear();
  scroll_ += injectedScroll_;
  injectedScroll_ = 0;

  PointerSample sample;
  // One source supplies the pointer: an injected sample, else an unfinished script, else the
  // device. An injected frame does not advance the script.
  if (injected_) {
    sample = injectedSample_;
    injected_ = false;
  } else if (!script_.finished()) {
    sample = script_.Advance(engine.time().time);
  } else if (window_) {
    sample = PointerSample{devicePosition_, deviceHeld_};
    // A click shorter than a frame still counts: held for this frame, released on the next.
    if (pendingRelease_) {
      // Press and release both in frame 1: the branch below reports held and sets pendingRelease_,
      // then frame 2 comes here and reports the release. A button pressed again in frame 2 and
      // kept down reads as a new press in frame 3.
      sample.held = false;
      pendingRelease_ = false;
    } else if (deviceDownSeen_ && !deviceHeld_ && !held_) {
      sample.held = true;
      pendingRelease_ = true;
    }
  } else {
    // With no window and the script finished, the script's current sample stays in force.
    sample = script_.current();
  }
  Apply(sample);

  // The right button comes from the device alone, past injection and script. Both edges need the
  // old heldRight_, so it is updated last.
  downRight_ = deviceRight_ && !heldRight_;
  upRight_ = !deviceRight_ && heldRight_;
  heldRight_ = deviceRight_;
}

}  // namespace cf
