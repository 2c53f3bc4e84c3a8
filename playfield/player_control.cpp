/*
 * Turns a drag into a launch and steers the ball until it stops. While moveChk is false, Update
 * reads the pointer, GuideLine derives direction and linePower, and the release stores the flight
 * time and calls Move. After that only the flight clock runs: pushes come from the launch and from
 * contacts, which change direction and power and call Move again. When the clock runs out, Move
 * ends the flight and MoveStop makes the body kinematic after a wait.
 */
#include "playfield/player_control.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/game_screens.h"
#include "game/project_names.h"
#include "game/trace.h"

namespace cf {

namespace {

// Two pointer positions are the same when they are closer than the engine's vector tolerance.
bool SamePoint(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

bool OnLayer(Engine& engine, const Object& object, const char* layerName) {
  return object.layer == engine.layers().NameToLayer(layerName);
}

// Screen pixels per reference pixel of the interface: the scale of the screen manager's canvas, or
// of a canvas with the default reference size when the scene has none.
float ScreenPixelsPerReferencePixel() {
  GameScreens* ui = GameManager::Instance().uiManager.Get();
  // Any link from the manager to the canvas may be missing; a default Canvas then supplies the
  // scale.
  RectTransform* rect = ui && ui->publicUi ? ui->publicUi->GetComponent<RectTransform>() : nullptr;
  Canvas* canvas = rect ? rect->canvas() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : Canvas().scaleFactor();
  // The result is used as a divisor, so a scale of zero or less becomes 1.
  return scale > 0 ? scale : 1.0f;
}

}  // namespace

void PlayerControl::OnEnable() {
  Init();
}

void PlayerControl::Init() {
  moveChk = false;
  firePos = transform().position();
  power = kPowerAtEnable;
  // The stored reference is filled in Start, so the body is looked up directly while it is still
  // empty. Turning kinematic off undoes MoveStop.
  Rigidbody* body = rigidbody ? rigidbody.Get() : object().GetComponent<Rigidbody>();
  if (body) body->SetKinematic(false);
}

void PlayerControl::Start() {
  rigidbody.Reset(object().GetComponent<Rigidbody>());
  constantForce.Reset(object().GetComponent<cf::ConstantForce>());
  startPos = GameManager::Instance().cameraPos;
  firePos = transform().position();
  guideLinePos = transform().position();
  // Limits the guide ray to what the guide line should stop at or bounce off.
  layermask = static_cast<int32_t>(engine().layers().Mask({"Domino", "Fence", "Obstacle"}));
}

void PlayerControl::Update() {
  const float dt = engine().time().deltaTime;
  if (moveChk) {
    // The push is not repeated each frame: this call comes only once the time is negative, so it
    // takes Move's stopping branch, and moveStop keeps it from running again.
    if (powerTime < 0 && !moveStop) Move(direction);
    powerTime -= dt;
    return;
  }
  const Vec3 pointer = Input::mousePosition();
  if (Input::IsPointerOverUi()) {
    // Remembered so that a release whose last held position was over the interface does not launch
    // the ball.
    uiMousePos = pointer;
    return;
  }
  if (Input::GetMouseButtonDown(0)) {
    mouseDownPos = pointer;
    if (GameScreens* ui = GameManager::Instance().uiManager.Get()) ui->GameOpen();
  }
  if (Input::GetMouseButton(0)) {
    mouseHoldPos = pointer;
    // Not moved from the press: nothing more in this frame.
    if (SamePoint(mouseHoldPos, mouseDownPos)) return;
    if (guideLine) guideLine->SetEnabled(true);
    GuideLine();
  }
  if (Input::GetMouseButtonUp(0)) {
    if (SamePoint(mouseHoldPos, uiMousePos) || SamePoint(mouseHoldPos, mouseDownPos)) return;
    if (guideLine) guideLine->SetEnabled(false);
    // A weak drag hides the guide line but does not launch, and the player can aim again.
    if (static_cast<double>(linePower) <= kLaunchThreshold) return;
    moveStop = false;
    GameManager::Instance().gamePlayChk = true;
    templinePos = 0;
    // Move divides by these saved start values, so they must be set before it is called.
    tempLinePower = linePower;
    powerTime = kFlightTimePerPower * linePower;
    tempPowerTime = powerTime;
    Trace::Event("launch", {{"linePower", static_cast<double>(linePower)}});
    Move(direction);
    moveChk = true;
  }
}

void PlayerControl::GuideLine() {
  // The drag is measured from the ball's start point on the screen, not from the press, and in the
  // interface's reference pixels: the same share of any screen gives the same strength. The start
  // point's depth in front of the camera is the third side.
  const float ox = mouseHoldPos.x - startPos.x;
  const float oy = mouseHoldPos.y - startPos.y;
  const float perReference = ScreenPixelsPerReferencePixel();
  // For example, an offset of 60 by 80 pixels at scale 2 becomes 30 by 40; with a depth of 120 the
  // length is 130.
  const float d = glm::length(Vec3(ox / perReference, oy / perReference, startPos.z));
  scale = d;
  linePower = d <= kFullDragPixels ? d / kFullDragPixels : 1.0f;
  vector2 = Vec2(ox, oy);
  incomVector = Vec3(ox, 0, oy);
  // The ball goes opposite to the drag, with screen y mapped to world z.
  direction = Vec3(-ox, 0, -oy);

  const Vec3 g = guideLinePos;
  const Vec3 n = Normalized(direction);
  const float reach = kGuideLengthPerPower * linePower;
  std::optional<RaycastHit> hit;
  if (PhysicsWorld* world = PhysicsWorld::Of(engine()))
    hit = world->Raycast(g, direction, reach, static_cast<uint32_t>(layermask));
  if (!guideLine) {
    if (hit) raycastHit = *hit;
    return;
  }
  if (hit) {
    raycastHit = *hit;
    const Vec3 h = hit->point;
    const Vec3 r = Reflect(h - g, hit->normal) * kReflectedGuideScale;
    const float t = hit->distance;
    guideLine->SetPositionCount(3);
    guideLine->SetPosition(0, g);
    guideLine->SetPosition(1, h);
    // t * n leads from the start to the hit point and r adds the scaled reflection; y stays at the
    // guide's height so the last point does not tilt.
    guideLine->SetPosition(2, Vec3(r.x + t * n.x + g.x, g.y, r.z + t * n.z + g.z));
  } else {
    guideLine->SetPositionCount(2);
    guideLine->SetPosition(0, g);
    guideLine->SetPosition(1, Vec3(reach * n.x + g.x, g.y, reach * n.z + g.z));
  }
}

void PlayerControl::Move(Vec3 pos) {
  // Resets the velocity first, so the old motion does not mix with the new push.
  if (rigidbody) rigidbody->SetVelocity(velocityInit);
  // The share of the flight time left; 1 at the launch since linePower is fixed from then on.
  const float full = tempLinePower * tempPowerTime;
  // With an unchanged linePower this is powerTime / tempPowerTime: 0.5 left of 2 gives 0.25. The
  // test avoids dividing by zero.
  tempPower = full != 0 ? (linePower * powerTime) / full : 0.0f;
  if (powerTime > 0) {
    Vec3 f = (linePower * power) * Normalized(pos);
    // Only pushes late in the flight are weakened by the share of time left; earlier ones keep
    // full strength.
    if (powerTime <= kLatePushTime) f *= tempPower;
    if (rigidbody) rigidbody->AddForce(f, ForceMode::Force);
  } else {
    moveStop = true;
    GameManager::Instance().gameOverCount = 1;
    StartCoroutine(MoveStop());
  }
}

Routine PlayerControl::MoveStop() {
  co_await moveStopStandby;
  if (rigidbody) rigidbody->SetKinematic(true);
}

void PlayerControl::ParticleOff() {
  if (particle) particle->SetActive(false);
}

void PlayerControl::OnCollisionEnter(const Collision& collision) {
  if (!collision.gameObject) return;
  Engine& e = engine();
  const Object& other = *collision.gameObject;
  // Contact with the ground must not turn the ball, cost power or count as a crash.
  if (OnLayer(e, other, "Floor") || OnLayer(e, other, "Slope")) return;
  Trace::Event("contact", {{"layer", e.layers().LayerToName(other.layer)}});
  if (!collision.contacts.empty()) {
    const ContactPoint& c = collision.contacts.front();
    // The incoming path runs from the last launch or bounce point to the contact. A path of (0.6,
    // 0, 0.8) against a normal of (0, 0, -1) leaves as (0.6, 0, -0.8).
    const Vec3 incoming = Normalized(c.point - firePos);
    direction = Reflect(incoming, c.normal);
  }
  if (OnLayer(e, other, "Domino")) {
    // Zero time sends the Move call below straight into its stopping branch.
    powerTime = 0;
  } else if (OnLayer(e, other, "Fence") || OnLayer(e, other, "Obstacle")) {
    // The loss depends on the contacts so far and the time left. From a power of 50, the first
    // contact leaves 15 when little time remains and 34 otherwise; the second takes 16 in either
    // case; later ones keep a fifth or lose 16.
    if (crashChk == 0) {
      power = powerTime <= kEarlyContactTime ? power * 0.3f : power - 16;
    } else if (crashChk == 1) {
      power -= 16;
    } else {
      power = powerTime <= kLatePushTime ? power * 0.2f : power - 16;
    }
  } else {
    GameManager::Instance().gameOverCount = 1;
  }
  ++crashChk;
  Move(direction);
  // The next bounce measures its incoming path from here.
  firePos = transform().position();
}

void PlayerControl::OnTriggerEnter(Collider& other) {
  Object& o = other.object();
  if (o.tag == tags::kDia) {
    GameManager& gm = GameManager::Instance();
    gm.gameDiaCount += 1;
    Trace::Event("dia", {{"gameDiaCount", gm.gameDiaCount}, {"by", "ball"}});
  } else if (o.tag == tags::kTicket) {
    // The ticket counts itself.
  } else if (OnLayer(engine(), o, "GameOver")) {
    GameManager::Instance().gameOverCount = 1.5f;
    object().SetActive(false);
  }
}

}  // namespace cf
