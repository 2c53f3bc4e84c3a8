// The vibration on the desktop: a connected game controller rumbles for the asked time, every
// vibration is a line of the trace, and the player's switch decides whether anything happens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/controller_rumble.h"
#include "game/trace.h"
#include "shell/vibration.h"

namespace cf {
namespace {

// A game controller of SDL's virtual joysticks that keeps the motor strengths it is given.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualPad*>(self)->motors.push_back({low, high});
      return 0;
    };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualPad() {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
  }
  bool attached() const { return index_ >= 0; }
  std::vector<std::pair<Uint16, Uint16>> motors;

 private:
  int index_ = -1;
};

class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace::Enable(true);
    Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
  }
  void TearDown() override {
    Trace::SetSink(nullptr);
    Trace::Enable(false);
    Vibration::vibrateEnable = true;
  }
  std::vector<std::string> trace;
};

TEST_F(VibrationTest, AConnectedControllerRumblesForTheAskedTime) {
  Engine engine;
  ControllerRumble& rumble = engine.AddModule<ControllerRumble>();
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  Vibration::Vibrate(300);
  ASSERT_EQ(pad.motors.size(), 1u);
  EXPECT_GT(pad.motors[0].first, 0);
  EXPECT_GT(pad.motors[0].second, 0);
  EXPECT_EQ(rumble.controllerName(), "Test pad");
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace[0].find("\"event\":\"vibrate\""), std::string::npos) << trace[0];
  EXPECT_NE(trace[0].find("\"ms\":300"), std::string::npos) << trace[0];
  EXPECT_NE(trace[0].find("\"rumble\":true"), std::string::npos) << trace[0];
  // Still on before its time is up, stopped by SDL after it.
  SDL_GameControllerUpdate();
  EXPECT_EQ(pad.motors.size(), 1u);
  SDL_Delay(350);
  SDL_GameControllerUpdate();
  ASSERT_EQ(pad.motors.size(), 2u);
  EXPECT_EQ(pad.motors[1], (std::pair<Uint16, Uint16>{0, 0}));
}

TEST_F(VibrationTest, WithoutAControllerTheTraceKeepsItAndTheSwitchOffKeepsEverythingStill) {
  struct Case {
    bool rumbleModule, switchOn;
    const char* traced;  // nullptr: no line
  } cases[] = {
      {false, true, "\"ms\":20,\"rumble\":false"},  // a headless run
      {true, true, "\"ms\":20,\"rumble\":false"},   // a window with no controller plugged in
      {true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rumbleModule ? "rumble" : "headless") + (c.switchOn ? ", on" : ", off"));
    trace.clear();
    Engine engine;
    if (c.rumbleModule) engine.AddModule<ControllerRumble>();
    Vibration::vibrateEnable = c.switchOn;
    Vibration::Vibrate(20);
    if (c.traced) {
      ASSERT_EQ(trace.size(), 1u);
      EXPECT_NE(trace[0].find(c.traced), std::string::npos) << trace[0];
    } else {
      EXPECT_TRUE(trace.empty());
    }
  }
}

}  // namespace
}  // namespace cf
