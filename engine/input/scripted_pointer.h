#pragma once
// A pointer played from a script, for headless runs: press somewhere at a given time, move over a few
// frames, release. The same script gives the same frames every run, so a play can be replayed exactly.
#include <deque>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace cf {

struct PointerSample {
  Vec2 position{0};
  bool held = false;
};

// One drag of the --drag option: "x0,y0:x1,y1" or "x0,y0:x1,y1@t" (pixels, origin bottom-left;
// pressed at t seconds, 0.5 by default).
struct DragScript {
  Vec2 from{0};
  Vec2 to{0};
  double at = 0.5;
  int moveFrames = 12;  // frames from the press to reaching the end point
  int holdFrames = 2;   // frames held still at the end point before the release

  static std::optional<DragScript> Parse(const std::string& text, std::string* error = nullptr);
};

class ScriptedPointer {
 public:
  // Steps run in order; each takes at least one frame.
  void PressAt(double time, Vec2 position);  // waits until the frame time reaches `time`, then presses
  void MoveTo(Vec2 position, int frames);    // straight line, arriving on the last of `frames` frames
  void Hold(int frames);                     // stays put
  void Release();
  void AddDrag(const DragScript& drag);

  // The pointer for the frame starting at `time`; call once per frame.
  PointerSample Advance(double time);
  bool finished() const { return steps_.empty(); }
  PointerSample current() const { return sample_; }

 private:
  struct Step {
    enum Kind { Press, Move, Hold, Release } kind;
    Vec2 position{0};
    double time = 0;
    int frames = 1;
    int done = 0;
    Vec2 start{0};
  };
  std::deque<Step> steps_;
  PointerSample sample_;
};

}  // namespace cf
