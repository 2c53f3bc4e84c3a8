#include "game/record_settings.h"

#include <cmath>

#include "playfield/basic_obstacle_control.h"
#include "playfield/domino_control.h"

namespace cf {

Quat RecordRotation(const Quat& q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (!(length > 1e-6f) || !std::isfinite(length)) return IdentityRotation();
  return Quat(q.w / length, q.x / length, q.y / length, q.z / length);
}

void CopyDominoSettings(const MapData& r, DominoControl& d) {
  d.centerColorChangeEnable = r.CenterColorChangeEnable;
  d.startColor = r.Color;
  d.endColor = r.ChangeColor;
  d.colorChangeTime = r.Time;
  d.frameColorChangeEnable = r.FrameColorChangeEnable;
  d.fStartColor = r.FColor;
  d.fEndColor = r.FChangeColor;
  d.fColorChangeTime = r.FTime;
  d.fGlowStartTexColor = r.FGlowStartTexColor;
  d.fGlowEndTexColor = r.FGlowEndTexColor;
  d.glowStartTexColor = r.GlowStartTexColor;
  d.glowEndTexColor = r.GlowEndTexColor;
  d.startGlowPower = r.StartGlowPower;
  d.startGlowStrength = r.StartGlowStrength;
  d.endGlowPower = r.EndGlowPower;
  d.endGlowStrength = r.EndGlowStrength;
  d.objOnOffEnable = r.ObjectOnOffEnable;
  d.frameOffEnd = r.FrameOffEnding;
  d.objChangeEnable = r.ObjectChangeEnable;
}

void CopyObstacleSettings(const MapData& r, BasicObstacleControl& o) {
  o.sideMove = r.moveType;
  o.rotate = r.moveType2;
  o.target = r.target;
  o.speed = r.speed;
  o.stopTime = r.stopTime;
  o.rotateAngle = r.RotateAngle;
}

}  // namespace cf
