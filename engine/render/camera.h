#pragma once
// The camera: a perspective view of the scene drawn into a rectangle of the screen.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace cf {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, in degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // The part of the screen drawn into, normalised: x, y of the lower-left corner, width, height.
  Rect viewport{0, 0, 1, 1};
  // Cameras draw in increasing depth order; the main camera is the first enabled one tagged "MainCamera".
  int depth = 0;

  // The first live, enabled camera tagged "MainCamera" of the current engine; nullptr when none.
  static Camera* main();
  // Every live, enabled camera of the current engine, in drawing order.
  static std::vector<Camera*> allCameras();

  // Pixels of the screen with the origin at the bottom left; z is the depth in world units in front of
  // the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The inverse: a screen point in pixels with z the depth in world units.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // The ray from the camera through a screen point in pixels.
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ScreenPointToRay(const Vec3& screen) const { return ScreenPointToRay(Vec2(screen)); }

  // The viewport in pixels of the current screen.
  Rect pixelRect() const;
  float aspect() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Switches the camera on `holder` on or off; does nothing without a holder or a camera on it.
void SetCameraEnabled(Object* holder, bool on);

}  // namespace cf
