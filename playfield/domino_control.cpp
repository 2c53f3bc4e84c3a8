/*
 * Gives a domino one reaction to its first counting strike and stops its body once the display has
 * run. Settings come in through TakeSettings and must be there before OnEnable, which looks up the
 * parts, paints the start look and derives the colour steps. OnCollisionEnter then latches
 * collisionChk, updates the shared GameManager counters and starts the display that DisplayMode
 * picks. Each display ends by scheduling StopDomino by name.
 */
#include "playfield/domino_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/game_manager.h"
#include "game/project_names.h"
#include "game/trace.h"
#include "playfield/feedback.h"
#include "shell/vibration.h"

namespace cf {

namespace {

Color Plus(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

bool Finite(Color c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// A null renderer is skipped here and in the two helpers below, so a domino without a centre or
// frame mesh still runs its whole display.
void SetMain(MeshRenderer* mesh, Color c) {
  if (mesh) mesh->material().SetColor("_Color", c);
}
void SetColor(MeshRenderer* mesh, const char* name, Color c) {
  if (mesh) mesh->material().SetColor(name, c);
}
void SetFloat(MeshRenderer* mesh, const char* name, float v) {
  if (mesh) mesh->material().SetFloat(name, v);
}

}  // namespace

DominoControl::DominoControl() {
  // The displays pass this name to Invoke, so the string must stay the same in all of them.
  RegisterAction("StopDomino", [this] { StopDomino(); });
}

// The order of the tests sets the priority when several flags are on: either colour flag beats
// on/off, and on/off beats the swap.
DominoControl::Display DominoControl::DisplayMode() const {
  if (centerColorChangeEnable || frameColorChangeEnable) return Display::ColorChange;
  if (objOnOffEnable) return Display::ObjectOnOff;
  if (objChangeEnable) return Display::ObjectChange;
  return Display::None;
}

int DominoControl::ColorStepCount(float time) {
  // The whole numbers i >= 0 with i < time x 5.
  const float limit = time * 5;
  // Written as a negated test so that NaN also gives no steps. A time of 0.5 gives a limit of 2.5
  // and so 3 steps (i = 0, 1, 2).
  if (!(limit > 0)) return 0;
  return static_cast<int>(std::ceil(limit));
}

Color DominoControl::ColorStep(Color start, Color end, float time) {
  if (!(time > 0)) return {};
  // With time 1 a step is a quarter of the way while ColorStepCount gives 5 steps, so the fourth
  // reaches the end colour and the fifth passes it; ColorChange sets the exact end colour after
  // its loop.
  const float d = time * 4;
  Color step{(end.r - start.r) / d, (end.g - start.g) / d, (end.b - start.b) / d, (end.a - start.a) / d};
  // A time so small that the step overflows changes in one go at the end, like a zero time.
  return Finite(step) ? step : Color{};
}

void DominoControl::OnEnable() {
  // The child order is fixed: child 0 is the model, and under it child 0 is the centre, 1 the
  // frame and 2 the optional alternate centre.
  Object* model = object().GetChild(0);
  centerObject.Reset(model ? model->GetChild(0) : nullptr);
  frameObject.Reset(model ? model->GetChild(1) : nullptr);
  centerObjectMesh.Reset(centerObject ? centerObject->GetComponent<MeshRenderer>() : nullptr);
  frameObjectMesh.Reset(frameObject ? frameObject->GetComponent<MeshRenderer>() : nullptr);
  dominoRigidbody.Reset(object().GetComponent<Rigidbody>());
  MeshRenderer* centre = centerObjectMesh.Get();
  MeshRenderer* frame = frameObjectMesh.Get();

  // The glow levels are written in every mode, the start colours only when there is a display.
  SetFloat(centre, kGlowPower, startGlowPower);
  SetFloat(frame, kGlowPower, startGlowPower);
  SetFloat(centre, kGlowTextureStrength, startGlowStrength);
  SetFloat(frame, kGlowTextureStrength, startGlowStrength);

  auto startColours = [&] {
    SetMain(centre, startColor);
    SetColor(centre, kGlowColor, startColor);
    SetColor(centre, kGlowTextureColor, glowStartTexColor);
    SetMain(frame, fStartColor);
    SetColor(frame, kGlowColor, fStartColor);
    SetColor(frame, kGlowTextureColor, fGlowStartTexColor);
  };
  switch (DisplayMode()) {
    case Display::ColorChange:
      startColours();
      break;
    case Display::ObjectOnOff:
      // Hidden now so that ObjectOnOff1 has something to show at the strike.
      if (centerObject) centerObject->SetActive(false);
      startColours();
      break;
    case Display::ObjectChange: {
      Object* alternate = model ? model->GetChild(2) : nullptr;
      if (alternate) {
        centerObjectB.Reset(alternate);
        startColours();
        // The alternate gets the end colour already here, because the strike only activates it.
        SetMain(alternate->GetComponent<MeshRenderer>(), endColor);
        alternate->SetActive(false);
      } else {
        // Without an alternate both references name the centre, so ObjectChange1 hides it and
        // shows it again.
        centerObjectB = centerObject;
        startColours();
        SetMain(centre, startColor);
      }
      break;
    }
    case Display::None:
      break;
  }

  collisionChk = false;
  changeColor = startColor;
  // The steps are cached here, while ColorChange reads the end colours and times when it runs;
  // settings changed in between would not match the steps.
  color = ColorStep(startColor, endColor, colorChangeTime);
  fChangeColor = fStartColor;
  fColor = ColorStep(fStartColor, fEndColor, fColorChangeTime);
}

void DominoControl::OnCollisionEnter(const Collision& collision) {
  if (collisionChk || !collision.gameObject) return;
  const Object& other = *collision.gameObject;
  // Returns before the latch is set, so touching a tile or obstacle leaves the domino ready for a
  // real strike.
  if (other.tag == tags::kTile || other.tag == tags::kObstacle) return;

  GameManager& gm = GameManager::Instance();
  gm.vibrateCount += 1;
  playfield::PlayEffect(1);
  // The count is shared by the dominoes and rises even with vibration off; only odd values buzz,
  // so strikes 1, 3 and 5 do and 2 and 4 do not.
  if (Vibration::vibrateEnable && gm.vibrateCount % 2 != 0) Vibration::Vibrate(20);
  if (auto* constant = object().GetComponent<ConstantForce>()) {
    constant->force = force;
    if (other.tag != tags::kPlayer) constant->relativeTorque = torque;
  }
  collisionChk = true;
  gm.GameCompleteCount();
  if (Trace::enabled()) {
    // Stays -1 when this domino is not in the manager's list; the search runs only while tracing.
    int index = -1;
    for (size_t i = 0; i < gm.dominoObject.size(); ++i)
      if (gm.dominoObject[i].Get() == &object()) index = static_cast<int>(i);
    Trace::Event("domino", {{"index", index}, {"playCompleteCount", gm.playCompleteCount}});
  }
  // Set after GameCompleteCount, so this value replaces whatever that call may have left.
  gm.gameOverCount = 1.5f;

  switch (DisplayMode()) {
    case Display::ColorChange:
      // The fade spans many frames and needs a coroutine; the other two displays do their work at
      // once.
      StartCoroutine(ColorChange());
      break;
    case Display::ObjectOnOff:
      ObjectOnOff1();
      break;
    case Display::ObjectChange:
      ObjectChange1();
      break;
    case Display::None:
      break;
  }
}

Routine DominoControl::ColorChange() {
  // Both loops count their steps from colorChangeTime; fColorChangeTime only sizes the frame's step.
  // A frame time of zero (or one too small to give a finite step) changes the frame in one go.
  const int steps = ColorStepCount(colorChangeTime);
  const bool frameInOneGo = !(fColorChangeTime > 0) || fColor == Color{};
  // With colorChangeTime 1 and fColorChangeTime 2 the frame takes 5 steps of an eighth, gets to
  // 5/8 of the way, and jumps the rest after the loop. The lambda lives in the coroutine's frame,
  // so its reference captures stay valid across the waits.
  auto frameStep = [&] {
    fChangeColor = frameInOneGo ? fEndColor : Plus(fChangeColor, fColor);
    SetMain(frameObjectMesh.Get(), fChangeColor);
    SetColor(frameObjectMesh.Get(), kGlowColor, fChangeColor);
  };
  auto centreStep = [&] {
    changeColor = Plus(changeColor, color);
    SetMain(centerObjectMesh.Get(), changeColor);
    SetColor(centerObjectMesh.Get(), kGlowColor, changeColor);
  };
  // Copied before the first wait, so the flags cannot change halfway through the fade.
  const bool centre = centerColorChangeEnable, frame = frameColorChangeEnable;
  for (int i = 0; i < steps; ++i) {
    co_await colorChangeDelay;
    if (centre) centreStep();
    if (frame) frameStep();
  }
  // Fetched after the waits, so no raw pointer is held while the routine is suspended.
  MeshRenderer* c = centerObjectMesh.Get();
  MeshRenderer* f = frameObjectMesh.Get();
  // The end glow applies only when both parts fade; with one part fading, the glow keeps its start
  // values.
  if (centre && frame) {
    SetColor(c, kGlowTextureColor, glowEndTexColor);
    SetColor(f, kGlowTextureColor, fGlowEndTexColor);
    SetFloat(c, kGlowPower, endGlowPower);
    SetFloat(f, kGlowPower, endGlowPower);
    SetFloat(c, kGlowTextureStrength, endGlowStrength);
    SetFloat(f, kGlowTextureStrength, endGlowStrength);
  }
  if (centre) {
    // Lands exactly on the end colour whatever the steps added up to, and does the whole change
    // when there were none.
    SetMain(c, endColor);
    SetColor(c, kGlowColor, endColor);
  }
  if (frame) {
    SetMain(f, fEndColor);
    SetColor(f, kGlowColor, fEndColor);
  }
  // Movement is locked right away; StopDomino repeats this half a second later and also makes the
  // body kinematic.
  if (dominoRigidbody) dominoRigidbody->SetConstraints(Rigidbody::FreezeAll);
  Invoke("StopDomino", 0.5f);
}

void DominoControl::ObjectOnOff1() {
  MeshRenderer* c = centerObjectMesh.Get();
  MeshRenderer* f = frameObjectMesh.Get();
  if (centerObject) centerObject->SetActive(true);
  SetFloat(c, kGlowPower, endGlowPower);
  // A frame that is about to be hidden needs no end glow; the centre gets both end values in
  // either branch.
  if (frameOffEnd) {
    SetFloat(c, kGlowTextureStrength, endGlowStrength);
    if (frameObject) frameObject->SetActive(false);
  } else {
    SetFloat(f, kGlowPower, endGlowPower);
    SetFloat(c, kGlowTextureStrength, endGlowStrength);
    SetFloat(f, kGlowTextureStrength, endGlowStrength);
  }
  Invoke("StopDomino", 0.4f);
}

void DominoControl::ObjectChange1() {
  MeshRenderer* c = centerObjectMesh.Get();
  MeshRenderer* f = frameObjectMesh.Get();
  // Hiding must come before showing centerObjectB: when both name the same object, the reverse
  // order would leave it hidden.
  if (centerObject) centerObject->SetActive(false);
  SetFloat(c, kGlowPower, endGlowPower);
  SetFloat(f, kGlowPower, endGlowPower);
  SetFloat(c, kGlowTextureStrength, endGlowStrength);
  SetFloat(f, kGlowTextureStrength, endGlowStrength);
  if (centerObjectB) centerObjectB->SetActive(true);
  Invoke("StopDomino", 0.4f);
}

void DominoControl::StopDomino() {
  if (!dominoRigidbody) return;
  dominoRigidbody->SetConstraints(Rigidbody::FreezeAll);
  dominoRigidbody->SetKinematic(true);
}

void DominoControl::OnTriggerEnter(Collider& other) {
  if (other.object().tag != tags::kDia) return;
  GameManager& gm = GameManager::Instance();
  gm.gameDiaCount += 1;
  Trace::Event("dia", {{"gameDiaCount", gm.gameDiaCount}, {"by", "domino"}});
}

// ---- The record's settings ---------------------------------------------------------------------

void DominoControl::TakeSettings(const MapData& r) {
  // Only fields are copied; the meshes and the cached steps follow at the next OnEnable.
  centerColorChangeEnable = r.CenterColorChangeEnable;
  startColor = r.Color;
  endColor = r.ChangeColor;
  colorChangeTime = r.Time;
  frameColorChangeEnable = r.FrameColorChangeEnable;
  fStartColor = r.FColor;
  fEndColor = r.FChangeColor;
  fColorChangeTime = r.FTime;
  fGlowStartTexColor = r.FGlowStartTexColor;
  fGlowEndTexColor = r.FGlowEndTexColor;
  glowStartTexColor = r.GlowStartTexColor;
  glowEndTexColor = r.GlowEndTexColor;
  startGlowPower = r.StartGlowPower;
  startGlowStrength = r.StartGlowStrength;
  endGlowPower = r.EndGlowPower;
  endGlowStrength = r.EndGlowStrength;
  objOnOffEnable = r.ObjectOnOffEnable;
  frameOffEnd = r.FrameOffEnding;
  objChangeEnable = r.ObjectChangeEnable;
}

// Mirrors TakeSettings field by field, so a new setting needs a line in both or it is lost between
// saving and loading. Type and name are written here only.
void DominoControl::GiveSettings(MapData& r) const {
  r.Type = 0;
  r.name = dominoName;
  r.CenterColorChangeEnable = centerColorChangeEnable;
  r.Color = startColor;
  r.ChangeColor = endColor;
  r.Time = colorChangeTime;
  r.FrameColorChangeEnable = frameColorChangeEnable;
  r.FColor = fStartColor;
  r.FChangeColor = fEndColor;
  r.FTime = fColorChangeTime;
  r.FGlowStartTexColor = fGlowStartTexColor;
  r.FGlowEndTexColor = fGlowEndTexColor;
  r.GlowStartTexColor = glowStartTexColor;
  r.GlowEndTexColor = glowEndTexColor;
  r.StartGlowPower = startGlowPower;
  r.StartGlowStrength = startGlowStrength;
  r.EndGlowPower = endGlowPower;
  r.EndGlowStrength = endGlowStrength;
  r.ObjectOnOffEnable = objOnOffEnable;
  r.FrameOffEnding = frameOffEnd;
  r.ObjectChangeEnable = objChangeEnable;
}

}  // namespace cf
