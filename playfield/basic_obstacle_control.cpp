/*
 * Slides or spins an obstacle each frame and switches its effect child on and off. OnEnable works
 * out both ends of the slide from the current position and target, so settings must be taken
 * before it runs; a later change of target is not seen. Update then heads for the end that moveChk
 * picks, and spins only when sideMove is off.
 */
#include "playfield/basic_obstacle_control.h"

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "game/game_manager.h"
#include "playfield/feedback.h"

namespace cf {

namespace {

bool SamePoint(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  // Compares the squared distance, so points closer than about 0.00001 units count as the same.
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace

// ---- Obstacles -------------------------------------------------------------------------------------

Routine BasicObstacleControl::SideMove() {
  co_await NextFrame{};
}

Routine BasicObstacleControl::Rotate() {
  co_await NextFrame{};
}

void BasicObstacleControl::OnEnable() {
  if (Object* effect = object().GetChild(1)) effect->SetActive(true);
  startPos = transform().position();
  tempTarget = startPos + target;
  tempTime = 0;
}

void BasicObstacleControl::Update() {
  const float dt = engine().time().deltaTime;
  if (sideMove) {
    const Vec3 end = moveChk ? startPos : tempTarget;
    const bool next = !moveChk;
    const Vec3 now = MoveTowards(transform().position(), end, speed * dt);
    transform().SetPosition(now);
    if (SamePoint(now, end)) {
      // With dt 0.25 and stopTime 0.5, tempTime grows to 0.25, 0.5 and 0.75, and the fourth frame
      // at the end turns the obstacle round. That frame's dt is added after the reset, so the next
      // pause starts from 0.25.
      if (tempTime > stopTime) {
        tempTime = 0;
        moveChk = next;
      }
      tempTime += dt;
    }
  } else if (rotate) {
    transform().Rotate(rotateAngle * dt);
  }
  GameManager& gm = GameManager::Instance();
  if (gm.playCompleteCount >= 1 && gm.playCompleteCount <= 4) {
    if (Object* effect = object().GetChild(1)) effect->SetActive(false);
    gm.obstacleEffect = false;
  }
}

void BasicObstacleControl::OnCollisionEnter(const Collision& collision) {
  if (!playfield::StruckByBallLayer(collision)) return;
  if (Object* effect = object().GetChild(1)) effect->SetActive(false);
  playfield::HitFeedback();
}

// ---- The record's settings ---------------------------------------------------------------------

void BasicObstacleControl::TakeSettings(const MapData& r) {
  sideMove = r.moveType;
  rotate = r.moveType2;
  target = r.target;
  speed = r.speed;
  stopTime = r.stopTime;
  rotateAngle = r.RotateAngle;
}

void BasicObstacleControl::GiveSettings(MapData& r) const {
  r.Type = 100;
  r.name = obstacleName;
  r.moveType = sideMove;
  r.moveType2 = rotate;
  r.target = target;
  r.speed = speed;
  r.stopTime = stopTime;
  r.RotateAngle = rotateAngle;
}

}  // namespace cf
