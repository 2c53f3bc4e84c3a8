#pragma once
// BasicObstacleControl, on every obstacle of a level: slides it back and forth between its start
// point and a target with a pause at each end, or spins it. Until the first domino of a play falls, a
// strike by the ball's layer hides its effect child (child 1), plays the obstacle sound and vibrates.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/record_settings.h"

namespace cf {

class BasicObstacleControl : public Component, public RecordSettings {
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

  // The motion of the obstacle's record.
  void TakeSettings(const MapData& record) override;
  void GiveSettings(MapData& record) const override;

  // Read-only views for tests.
  bool HeadingBack() const { return moveChk; }
  float TimeAtEnd() const { return tempTime; }
  Vec3 FarEnd() const { return tempTarget; }
  Vec3 NearEnd() const { return startPos; }
};

}  // namespace cf
