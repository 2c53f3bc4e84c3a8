/*
 * Turns drag text into press, move, hold and release steps and plays them back as one pointer
 * sample per frame. Parse checks the text, AddDrag queues its steps, and Advance works on the
 * front step, removing it once done. The last sample persists between calls, so position and
 * button state carry from step to step.
 */
#include "engine/input/scripted_pointer.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/decimal.h"

namespace cf {

namespace {
bool ParsePoint(const std::string& text, Vec2& out) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  return ReadDecimal(std::string_view(text).substr(0, comma), out.x) &&
         ReadDecimal(std::string_view(text).substr(comma + 1), out.y);
}
}  // namespace

std::optional<DragScript> DragScript::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<DragScript> {
    if (error) *error = "--drag wants x0,y0:x1,y1[@t], " + why + " in \"" + text + "\"";
    return std::nullopt;
  };
  DragScript d;
  std::string body = text;
  size_t at = text.find('@');
  if (at != std::string::npos) {
    body = text.substr(0, at);
    // Without an '@' this is skipped and the default press time stands.
    if (!ReadDecimal(std::string_view(text).substr(at + 1), d.at) || d.at < 0) return fail("a bad time");
  }
  size_t colon = body.find(':');
  if (colon == std::string::npos) return fail("no ':'");
  if (!ParsePoint(body.substr(0, colon), d.from) || !ParsePoint(body.substr(colon + 1), d.to))
    return fail("a bad point");
  return d;
}

void ScriptedPointer::PressAt(double time, Vec2 position) {
  steps_.push_back(Step{Step::Press, position, time, 1, 0, Vec2(0)});
}

void ScriptedPointer::MoveTo(Vec2 position, int frames) {
  // At least one frame, since Advance divides by this count.
  steps_.push_back(Step{Step::Move, position, 0, std::max(1, frames), 0, Vec2(0)});
}

void ScriptedPointer::Hold(int frames) {
  steps_.push_back(Step{Step::Hold, Vec2(0), 0, std::max(1, frames), 0, Vec2(0)});
}

void ScriptedPointer::Release() {
  steps_.push_back(Step{Step::Release, Vec2(0), 0, 1, 0, Vec2(0)});
}

void ScriptedPointer::AddDrag(const DragScript& drag) {
  PressAt(drag.at, drag.from);
  MoveTo(drag.to, drag.moveFrames);
  // Hold raises 0 to one frame, so a drag without a hold must skip the call.
  if (drag.holdFrames > 0) Hold(drag.holdFrames);
  Release();
}

// One call plays at most one step's frame: with 12 move and 2 hold frames, a drag takes 16 calls
// from press to release.
PointerSample ScriptedPointer::Advance(double time) {
  if (steps_.empty()) return sample_;
  Step& s = steps_.front();
  switch (s.kind) {
    case Step::Press:
      // A small tolerance so "press at 0.5 s" is not a frame late from rounding of the frame times.
      if (time + 1e-9 < s.time) return sample_;
      sample_.position = s.position;
      sample_.held = true;
      steps_.pop_front();
      break;
    case Step::Move:
      // The start is taken when the move begins, because earlier queued steps decide it. From x =
      // 100 to 220 in 12 frames, the first gives 110.
      if (s.done == 0) s.start = sample_.position;
      ++s.done;
      sample_.position = s.start + (s.position - s.start) * (float(s.done) / float(s.frames));
      if (s.done >= s.frames) steps_.pop_front();
      break;
    case Step::Hold:
      if (++s.done >= s.frames) steps_.pop_front();
      break;
    case Step::Release:
      sample_.held = false;
      steps_.pop_front();
      break;
  }
  return sample_;
}

}  // namespace cf
