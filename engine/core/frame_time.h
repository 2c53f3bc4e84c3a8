#pragma once
// Frame timing: what game code reads as the time of the frame it runs in.

namespace cf {

class FrameTime {
 public:
  // Seconds of the current frame (the fixed step while physics steps run).
  float deltaTime = 0;
  // Seconds since the start, at the start of the current frame.
  double time = 0;
  // The fixed physics step.
  float fixedDeltaTime = 0.02f;
  // Frames begun so far; the first frame is number 1.
  long long frameCount = 0;
  // The frame-rate target (-1: as fast as the platform draws).
  int targetFrameRate = -1;
  // A frame longer than this is counted as this long (keeps a stall from exploding the physics).
  float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace cf
