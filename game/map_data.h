#pragma once
// MapData: one record of a level file. A level file is the object {"items": [record, ...]}; each
// record has the thirty keys below, in this order, and the key is the field's name.
//
//   Type      <= 99 a domino, 100..199 an obstacle, 200..399 a dia, 400..499 a ticket, 500+ ignored
//   name      domino: its template (DominoCommon000..011); obstacle: its template under "Obstacle/"
//   Pos, Rot  the world place; Scale is never read
//   the rest  the domino's colour and glow settings (DominoControl) or the obstacle's movement
//             (BasicObstacleControl)
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cf {

struct MapData {
  int Type = 0;
  std::string name;
  Vec3 Pos{0};
  // A fresh record holds the all-zero rotation, as a record read without a "Rot" key does.
  Quat Rot{0, 0, 0, 0};
  Vec3 Scale{0};
  bool CenterColorChangeEnable = false;
  cf::Color Color;
  cf::Color ChangeColor;
  float Time = 0;
  bool FrameColorChangeEnable = false;
  cf::Color FColor;
  cf::Color FChangeColor;
  float FTime = 0;
  cf::Color FGlowStartTexColor;
  cf::Color FGlowEndTexColor;
  cf::Color GlowStartTexColor;
  cf::Color GlowEndTexColor;
  float StartGlowPower = 0;
  float StartGlowStrength = 0;
  float EndGlowPower = 0;
  float EndGlowStrength = 0;
  bool ObjectOnOffEnable = false;
  bool FrameOffEnding = false;
  bool ObjectChangeEnable = false;
  bool moveType = false;
  bool moveType2 = false;
  Vec3 target{0};
  float speed = 0;
  float stopTime = 0;
  Vec3 RotateAngle{0};

  bool operator==(const MapData&) const = default;
};

// The record kinds by "Type".
enum class RecordKind { Domino, Obstacle, Dia, Ticket, Ignored };
RecordKind KindOf(int type);

// The JSON form of a record, for JsonHelper. Reading matches keys by name: a missing key leaves the
// zero value, an unknown key is ignored, and a value of the wrong type (or a number beyond the
// float range for a float) leaves the zero value and adds one line to faults, which describes the
// value by its kind and size rather than printing it. A record whose "Type" is not a whole number cannot be
// placed: false.
void WriteRecord(nlohmann::ordered_json& out, const MapData& record);
bool ReadRecord(const nlohmann::json& in, MapData& record, std::vector<std::string>& faults);

}  // namespace cf
