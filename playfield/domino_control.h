#pragma once
// DominoControl: one domino. It counts itself as fallen the first time it touches anything not
// tagged "Tile" or "Obstacle", plays the domino sound, may vibrate, gets a constant downward force
// (and a turning force unless the ball struck it), and then shows the strike: its colours fade to
// their end colours and its glow changes, or one of its parts is shown or swapped. When that display
// ends the domino is frozen; a domino without a display is never frozen.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/record_settings.h"

namespace cf {

class MeshRenderer;
class Rigidbody;

class DominoControl : public Component, public RecordSettings {
 public:
  DominoControl();

  std::string dominoName;

  // Color Change: Center
  bool centerColorChangeEnable = false;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  Color glowStartTexColor{0, 0, 0, 1};
  Color glowEndTexColor{0, 0, 0, 1};
  float colorChangeTime = 0;

  // Color Change: Frame
  bool frameColorChangeEnable = false;
  Color fStartColor{1, 1, 1, 1};
  Color fEndColor{1, 1, 1, 1};
  Color fGlowStartTexColor{0, 0, 0, 1};
  Color fGlowEndTexColor{0, 0, 0, 1};
  float fColorChangeTime = 0;

  // Glow Setting (power 0 to 2.5, strength 0 to 10)
  float startGlowPower = 0.2f;
  float startGlowStrength = 0.5f;
  float endGlowPower = 0.2f;
  float endGlowStrength = 0.5f;

  // Object ON/OFF
  bool objOnOffEnable = false;
  bool frameOffEnd = false;
  // Object Change
  bool objChangeEnable = false;

 private:
  Color fChangeColor;
  Color fColor;
  Color changeColor;
  Color color;

 public:
  bool collisionChk = false;

 private:
  Ref<Object> centerObject;
  Ref<Object> centerObjectB;
  Ref<Object> frameObject;
  Ref<MeshRenderer> centerObjectMesh;
  Ref<MeshRenderer> frameObjectMesh;
  Ref<Rigidbody> dominoRigidbody;
  const Vec3 force{0, -6, 0};
  const Vec3 torque{1, 0, 1};
  WaitForSeconds colorChangeDelay{0.1f};

 public:
  enum class Display { ColorChange, ObjectOnOff, ObjectChange, None };
  // The display mode, the same at setup and at the strike.
  Display DisplayMode() const;
  // Number of colour steps for a colour change time: the whole numbers i >= 0 below time x 5.
  static int ColorStepCount(float colorChangeTime);
  // One colour step: (end - start) / (time x 4). A time of 0 or less (or one that makes the step
  // infinite) gives no step at all: the colour goes to its end settings when the steps are over.
  static Color ColorStep(Color start, Color end, float time);

  Routine ColorChange();
  void ObjectOnOff1();
  void ObjectChange1();
  void StopDomino();

  void OnEnable() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  // The display, colour and glow settings of the domino's record.
  void TakeSettings(const MapData& record) override;
  void GiveSettings(MapData& record) const override;

  // Read-only views for tests and tools.
  Color CenterStep() const { return color; }
  Color FrameStep() const { return fColor; }
  Color CenterColorNow() const { return changeColor; }
  Color FrameColorNow() const { return fChangeColor; }
};

}  // namespace cf
