#pragma once
// The small behaviours of the field's walls and obstacles:
//  - BasicObstacleControl slides an obstacle back and forth between its start point and a target with
//    a pause at each end, or spins it; until the first domino of a play falls, a strike by the ball's
//    layer hides its effect child, plays the obstacle sound and vibrates.
//  - Fence gives the same sound and vibration (it hides nothing).
//  - FenceLight glows in one of four colours drawn at random at every level and replay, and goes off
//    when the first domino falls.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace cf {

class MeshRenderer;

class BasicObstacleControl : public Component {
 public:
  std::string obstacleName;
  bool sideMove = false;
  Vec3 target{0};
  float speed = 0;
  float stopTime = 0;

 private:
  Vec3 startPos{0};
  bool moveChk = false;
  float tempTime = 0;
  Vec3 tempTarget{0};

 public:
  bool rotate = false;
  Vec3 rotateAngle{0};

  // Routines that wait for one frame and end; nothing starts them.
  Routine SideMove();
  Routine Rotate();

  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  // Read-only views for tests.
  bool HeadingBack() const { return moveChk; }
  float TimeAtEnd() const { return tempTime; }
  Vec3 FarEnd() const { return tempTarget; }
  Vec3 NearEnd() const { return startPos; }
};

class Fence : public Component {
 public:
  void OnCollisionEnter(const Collision& collision) override;
};

class FenceLight : public Component {
 public:
  FenceLight();

 private:
  std::array<Color, 4> fenceGlowColor;
  Color black{0, 0, 0, 1};
  Ref<MeshRenderer> changeColor;

 public:
  // Picks a colour at random and shows the light.
  void SetColor();
  // Hides the light (deactivates its object).
  void LightOff();

  void Start() override;

  static const std::array<Color, 4>& Colors();
};

}  // namespace cf
