// The pointer from a script (headless) and from injected samples: press, hold, release, position.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace cf {
namespace {

// What a script sees of the pointer after one engine frame; down and up mark the frame of the
// press and of the release, held spans the frames between.
struct FrameState {
  bool down, held, up;
  Vec3 position;
};

// Each call builds an engine of its own, so time starts again from zero and two runs can be
// compared frame by frame. Entry i holds the state after frame i + 1.
std::vector<FrameState> Play(const DragScript& drag, int frames) {
  Engine engine;
  Input& input = engine.AddModule<Input>();
  input.script().AddDrag(drag);
  std::vector<FrameState> seen;
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0f / 60);
    // The samples are taken through the static accessors, right after each frame, because a press
    // or a release shows for a single frame.
    seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                    Input::mousePosition()});
  }
  return seen;
}

TEST(InputDragOption, ParsesPointsAndTime) {
  auto d = DragScript::Parse("100,200:300,50.5@1.25");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->from, Vec2(100, 200));
  EXPECT_EQ(d->to, Vec2(300, 50.5f));
  EXPECT_DOUBLE_EQ(d->at, 1.25);
  auto plain = DragScript::Parse("1,2:3,4");
  ASSERT_TRUE(plain);
  // A drag written without an @ part starts at 0.5 s.
  EXPECT_DOUBLE_EQ(plain->at, 0.5);
  // Besides missing parts and trailing text, the list holds nan, inf and hexadecimal numbers,
  // which strtod would accept, and a negative time.
  for (const char* bad : {"", "1,2", "1,2:3", "1,2:3,4@", "1,2:3,4@x", "a,b:c,d", "1,2:3,4@-1", "1;2:3,4",
                          "1,2:3,4@nan", "nan,2:3,4", "1,inf:3,4", "0x10,2:3,4", "1,2:3,4@0x1"}) {
    std::string error;
    EXPECT_FALSE(DragScript::Parse(bad, &error)) << bad;
    EXPECT_NE(error.find("--drag"), std::string::npos);
  }
}

TEST(InputScriptedPointer, PressesAtItsTimeMovesOverFramesAndReleases) {
  DragScript drag = *DragScript::Parse("270,300:270,100@0.5");
  // With the press at index 29, the four moves fill indices 30 to 33, the one hold frame is 34 and
  // the release comes at 35.
  drag.moveFrames = 4;
  drag.holdFrames = 1;
  std::vector<FrameState> f = Play(drag, 60);
  // The engine's time in frame n is n/60 s: the first frame at 0.5 s is frame 30 (index 29).
  for (int i = 0; i < 29; ++i) ASSERT_FALSE(f[i].held) << i;
  EXPECT_TRUE(f[29].down);
  EXPECT_TRUE(f[29].held);
  // The press frame is still on the start point. From y = 300 to 100 in four moves is 50 a frame:
  // 250, 200, 150, 100.
  EXPECT_EQ(f[29].position, Vec3(270, 300, 0));
  // Four frames of movement, evenly spaced, the last one on the end point.
  EXPECT_EQ(f[30].position, Vec3(270, 250, 0));
  EXPECT_EQ(f[31].position, Vec3(270, 200, 0));
  EXPECT_EQ(f[33].position, Vec3(270, 100, 0));
  for (int i = 30; i <= 34; ++i) {
    EXPECT_TRUE(f[i].held) << i;
    EXPECT_FALSE(f[i].down) << i;
  }
  EXPECT_TRUE(f[35].up);
  EXPECT_FALSE(f[35].held);
  // The release happens on the end point, so the drag's full length counts.
  EXPECT_EQ(f[35].position, Vec3(270, 100, 0));
  for (int i = 36; i < 60; ++i) EXPECT_FALSE(f[i].held || f[i].down || f[i].up) << i;
  // The same script gives the same frames.
  std::vector<FrameState> again = Play(drag, 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(again[i].position, f[i].position);
}

TEST(InputScriptedPointer, DragsRunOneAfterAnother) {
  Engine engine;
  Input& input = engine.AddModule<Input>();
  input.script().AddDrag(*DragScript::Parse("10,10:20,20@0"));
  input.script().AddDrag(*DragScript::Parse("30,30:40,40@1"));
  // The 120 frames cover two seconds, enough for both drags to run out.
  int presses = 0, releases = 0;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(1.0f / 60);
    presses += input.buttonDown(0);
    releases += input.buttonUp(0);
    // True only in the frame of the second press, which must wait for its own time of 1 s.
    if (input.buttonDown(0) && presses == 2) {
      // 1/60 has no exact binary value, hence the small tolerance.
      EXPECT_NEAR(engine.time().time, 1.0, 1e-6);
      EXPECT_EQ(input.position(), Vec3(30, 30, 0));
    }
  }
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(releases, 2);
  EXPECT_TRUE(input.script().finished());
}

TEST(InputPointer, InjectedSamplesAndTheInterfaceTest) {
  Engine engine;
  Input& input = engine.AddModule<Input>();
  // Points with y above 900 count as interface: (100, 950) is on it, (100, 400) is not.
  input.SetUiHitTest([](Vec2 p) { return p.y > 900; });
  input.InjectPointer(Vec2(100, 950), true);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::IsPointerOverUi());
  input.InjectPointer(Vec2(100, 400), true);
  engine.Frame(1.0f / 60);
  // A second sample with the button still down is a hold, not a new press.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::IsPointerOverUi());
  // With no new sample the pointer stays where the script left it: released.
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Without an Input module the accessors answer "nothing".
  Engine bare;
  bare.Frame(1.0f / 60);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The first engine is still alive and its last sample was at (100, 400), so zero shows that the
  // accessors do not answer from it.
  EXPECT_EQ(Input::mousePosition(), Vec3(0));
  EXPECT_FALSE(Input::IsPointerOverUi());
}

TEST(InputKeys, InjectedKeysAndTextLastOneFrame) {
  Engine engine;
  Input& input = engine.AddModule<Input>();
  input.InjectKey(Key::F12);
  input.InjectText("ignored");  // text entry is off
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(Input::GetKeyDown(Key::F12));
  EXPECT_EQ(input.typedText(), "");
  input.StartTextInput();
  input.InjectText("hé");
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(Input::GetKeyDown(Key::F12));
  // Only the new text arrives: what was injected while text entry was off is dropped, not kept for
  // later.
  EXPECT_EQ(input.typedText(), "hé");
  engine.Frame(1.0f / 60);
  EXPECT_EQ(input.typedText(), "");
}

}  // namespace
}  // namespace cf
