#pragma once
// PlayerControl: the ball. It turns the player's drag into an aim, shows the aim as a guide line with
// at most one predicted bounce, launches the ball when the finger lifts, steers it through its
// bounces with pushes of its own and stops it when its flight time is spent or it strikes the first
// domino. The simulation moves the ball; this component only zeroes its velocity and adds one
// continuous force per push (speed = force x physics step / ball mass).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_world.h"

namespace cf {

class Rigidbody;
class ConstantForce;
class LineRenderer;
class Object;

class PlayerControl : public Component {
 public:
  // Drag distance that gives full strength, in the interface's reference pixels (a 1080 x 1920
  // canvas: 125 screen pixels on a 540-pixel-wide window).
  static constexpr float kFullDragPixels = 250;
  // A release launches only when linePower is above this (compared in double precision).
  static constexpr double kLaunchThreshold = 0.18;
  // Flight time and guide ray length per unit of linePower.
  static constexpr float kFlightTimePerPower = 2.5f;
  static constexpr float kGuideLengthPerPower = 7;
  static constexpr float kReflectedGuideScale = 0.5f;
  static constexpr float kPowerAtEnable = 65;
  // Pushes with this much flight time left or less are scaled by the share of flight time left.
  static constexpr float kLatePushTime = 0.8f;
  static constexpr float kEarlyContactTime = 1.4f;
  static constexpr float kFreezeDelay = 1.5f;

 private:
  Ref<Rigidbody> rigidbody;
  Ref<cf::ConstantForce> constantForce;

 public:
  float power = kPowerAtEnable;

 private:
  float linePower = 0;

 public:
  float mass = 0;

 private:
  bool moveChk = false;
  float powerTime = 0;

 public:
  Ref<LineRenderer> guideLine;
  int32_t layermask = 0;

 private:
  Vec3 guideLinePos{0};
  Vec3 uiMousePos{0};
  Vec3 mouseDownPos{0};
  Vec3 mouseHoldPos{0};
  RaycastHit raycastHit;
  Vec3 direction{0};
  Vec3 startPos{0};
  Vec3 firePos{0};
  const Vec3 velocityInit{0};
  WaitForSeconds moveStopStandby{kFreezeDelay};
  float moveTime = 2.8f;
  int32_t crashChk = 0;

 public:
  float scale = 0;

 private:
  Ref<Object> particle;
  Vec2 vector2{0};
  Vec3 incomVector{0};
  float templinePos = 0;
  bool moveStop = false;
  float tempLinePower = 0;
  float tempPowerTime = 0;
  float tempPower = 0;

 public:
  // Prepares the ball for a launch; runs every time the component is enabled.
  void Init();
  // Measures the drag and redraws the guide line.
  void GuideLine();
  // Zeroes the velocity and gives the next push along pos, or stops the ball when no flight time is
  // left.
  void Move(Vec3 pos);
  // Freezes the ball 1.5 s after it was stopped.
  Routine MoveStop();
  void ParticleOff();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  // Read-only views for the game's tools, traces and tests.
  float LinePower() const { return linePower; }
  float PowerTime() const { return powerTime; }
  bool Launched() const { return moveChk; }
  bool Stopped() const { return moveStop; }
  int CrashCount() const { return crashChk; }
  Vec3 Direction() const { return direction; }
  Vec3 StartScreenPoint() const { return startPos; }

 private:
  friend class PlayerControlTestAccess;
};

}  // namespace cf
