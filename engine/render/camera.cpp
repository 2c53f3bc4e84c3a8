/*
 * Keeps one list of enabled cameras for the process and converts between world, eye and screen
 * space. OnEnable and OnDisable maintain the list, and the lookups filter it by the current
 * engine. The conversions share the transform's axes, the vertical field of view and the
 * viewport's pixel rectangle.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"

namespace cf {

namespace {
// Cameras in the order they were enabled.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::~Camera() {
  // A camera destroyed while still enabled would otherwise leave a dangling pointer in the list.
  std::erase(Cameras(), this);
}

void Camera::OnEnable() {
  if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

void Camera::OnDisable() {
  std::erase(Cameras(), this);
}

Camera* Camera::main() {
  Engine* current = Engine::Current();
  // With several tagged cameras, the one enabled first wins.
  for (Camera* c : Cameras())
    if (&c->engine() == current && c->isActiveAndEnabled() && c->object().tag == "MainCamera") return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  Engine* current = Engine::Current();
  std::vector<Camera*> found;
  for (Camera* c : Cameras())
    if (&c->engine() == current && c->isActiveAndEnabled()) found.push_back(c);
  // The stable sort keeps cameras of equal depth in the order they were enabled.
  std::stable_sort(found.begin(), found.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return found;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return Rect{viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// The view looks along the transform's forward (+z), with its right (+x) to the right of the screen
// and its up (+y) up. GL's eye space looks down -z, so forward maps to -z.
glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  Vec3 c = t.position(), r = t.right(), u = t.up(), f = t.forward();
  glm::mat4 m(1.0f);
  // glm indexes column first, so each line fills one row. The last column moves the camera's own
  // position to the origin.
  m[0][0] = r.x, m[1][0] = r.y, m[2][0] = r.z, m[3][0] = -glm::dot(r, c);
  m[0][1] = u.x, m[1][1] = u.y, m[2][1] = u.z, m[3][1] = -glm::dot(u, c);
  m[0][2] = -f.x, m[1][2] = -f.y, m[2][2] = -f.z, m[3][2] = glm::dot(f, c);
  return m;
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Transform& t = transform();
  Vec3 d = world - t.position();
  float xv = glm::dot(d, t.right()), yv = glm::dot(d, t.up()), depth = glm::dot(d, t.forward());
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  Rect r = pixelRect();
  // A point exactly in the camera plane has no projection; keep it finite.
  float z = std::abs(depth) > 1e-12f ? depth : 1e-12f;
  // With a 90 degree field of view tanHalf is 1, so a point 10 ahead and 5 up has ndcY 0.5 and
  // lands at 75% of the viewport's height.
  float ndcX = xv / (z * tanHalf * aspect());
  float ndcY = yv / (z * tanHalf);
  return Vec3(r.x + (ndcX + 1) * 0.5f * r.width, r.y + (ndcY + 1) * 0.5f * r.height, depth);
}

// Inverse of WorldToScreenPoint: screen.z is the distance along the camera's forward axis, not
// along the ray to the point.
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Transform& t = transform();
  Rect r = pixelRect();
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  float ndcX = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  float ndcY = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
  float depth = screen.z;
  return t.position() + t.right() * (ndcX * depth * tanHalf * aspect()) + t.up() * (ndcY * depth * tanHalf) +
         t.forward() * depth;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  // nearClip must not be 0, or this point is the camera's position and the ray has no direction.
  Vec3 nearPoint = ScreenToWorldPoint(Vec3(screen, nearClip));
  return Ray{nearPoint, glm::normalize(nearPoint - transform().position())};
}

void SetCameraEnabled(Object* holder, bool on) {
  if (!holder) return;
  if (auto* camera = holder->GetComponent<Camera>()) camera->SetEnabled(on);
}

}  // namespace cf
