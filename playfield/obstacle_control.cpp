/*
 * Moves or spins obstacles each frame and answers strikes by the ball's layer on obstacles and
 * fences, and also colours the fence light. Strikes pass through StruckByBallLayer, which reads
 * the GameManager's obstacleEffect flag; the obstacles' Update clears that flag once dominoes have
 * fallen, which silences obstacles and fences together.
 */
#include "playfield/obstacle_control.h"

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_manager.h"
#include "shell/sound_manager.h"
#include "shell/vibration.h"

namespace cf {

namespace {

bool SamePoint(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  // Compares the squared distance, so points closer than 1e-5 count as the same.
  return glm::dot(d, d) < 1e-10f;
}

// The obstacle sound and a short buzz, for strikes by the ball's layer while hit effects are live.
void HitFeedback() {
  if (SoundManager* sound = SoundManager::Instance.Get())
    if (sound->soundEnable) sound->PlayDominoEffectSound(2);
  if (Vibration::vibrateEnable) Vibration::Vibrate(50);
}

bool StruckByBallLayer(const Collision& collision) {
  return collision.gameObject && collision.gameObject->layer == Layers::kBallLayer &&
         GameManager::Instance().obstacleEffect;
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
  // The target is an offset from the position at enabling, not a world position.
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
      // Tested before the frame time is added. With stopTime 0.5 and frames of 0.25 the first
      // pause sees 0, 0.25, 0.5 and 0.75 and turns on the fourth frame; the addition still runs
      // after the reset, so the next pause starts from 0.25.
      if (tempTime > stopTime) {
        tempTime = 0;
        moveChk = next;
      }
      tempTime += dt;
    }
  } else if (rotate) {
    // Reached only when sideMove is off, so sliding wins if both are set; the angles are per
    // second.
    transform().Rotate(rotateAngle * dt);
  }
  GameManager& gm = GameManager::Instance();
  if (gm.playCompleteCount >= 1 && gm.playCompleteCount <= 4) {
    if (Object* effect = object().GetChild(1)) effect->SetActive(false);
    gm.obstacleEffect = false;
  }
}

void BasicObstacleControl::OnCollisionEnter(const Collision& collision) {
  if (!StruckByBallLayer(collision)) return;
  // The effect child stays hidden until OnEnable shows it again.
  if (Object* effect = object().GetChild(1)) effect->SetActive(false);
  HitFeedback();
}

// ---- Fences ----------------------------------------------------------------------------------------

void Fence::OnCollisionEnter(const Collision& collision) {
  if (!StruckByBallLayer(collision)) return;
  HitFeedback();
}

// ---- The fence light -------------------------------------------------------------------------------

const std::array<Color, 4>& FenceLight::Colors() {
  // Built on first use, so it is ready for whichever FenceLight is constructed first.
  static const std::array<Color, 4> colours{{
      {0, 37 / 255.0f, 1, 1},
      {191 / 255.0f, 70 / 255.0f, 0, 1},
      {29 / 255.0f, 99 / 255.0f, 0, 1},
      {145 / 255.0f, 145 / 255.0f, 0, 1},
  }};
  return colours;
}

FenceLight::FenceLight() : fenceGlowColor(Colors()) {}

void FenceLight::Start() {
  changeColor.Reset(object().GetComponent<MeshRenderer>());
  SetColor();
}

void FenceLight::SetColor() {
  const int i = engine().random().Range(0, 4);
  // Looks the renderer up again if SetColor runs before Start.
  if (!changeColor) changeColor.Reset(object().GetComponent<MeshRenderer>());
  if (changeColor) {
    changeColor->material().SetColor(kGlowColor, fenceGlowColor[i]);
    changeColor->material().SetColor(kGlowTextureColor, fenceGlowColor[i]);
  }
  object().SetActive(true);
}

void FenceLight::LightOff() {
  object().SetActive(false);
}

}  // namespace cf
