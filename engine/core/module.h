#pragma once
// A platform part plugged into the frame loop (physics, drawing, input, audio). Modules are called
// in the order they were added.

namespace cf {

class Engine;

class Module {
 public:
  virtual ~Module() = default;
  // Start of the frame: read input.
  virtual void BeginFrame(Engine&) {}
  // One fixed physics step, after the components' FixedUpdate.
  virtual void FixedStep(Engine&, float /*step*/) {}
  // After frame steps, routines, timed calls and destruction, before drawing.
  virtual void LateFrame(Engine&) {}
  // Drawing: last in the frame.
  virtual void Draw(Engine&) {}
  // Before the active scene's objects are torn down by a scene switch.
  virtual void SceneUnloading(Engine&) {}
};

}  // namespace cf
