#pragma once
// The measures of the play field and of the level objects, in world units (metres). Level files,
// the designer's guide (docs/levels.md) and the tests all go by these.
//
// The field: the floor's top is at y = 0.5; the fences enclose x from -kFieldHalfWidth to
// +kFieldHalfWidth and z from -kFieldHalfDepth to +kFieldHalfDepth. The ball starts at
// (0, 0.9, -7.8), resting on the floor, near the fence closest to the camera.
//
// Every template's origin (its pivot) is the centre of its collider, so an object standing on the
// floor has Pos.y = kFloorTop + its height / 2.
#include "engine/core/math.h"

namespace cf::field {

inline constexpr float kFloorTop = 0.5f;
inline constexpr float kFloorThickness = 0.5f;
inline constexpr float kFieldHalfWidth = 4.5f;
inline constexpr float kFieldHalfDepth = 9.0f;
inline constexpr float kFenceHeight = 0.8f;
inline constexpr float kFenceThickness = 0.3f;

// A domino: kDominoWidth across (x), kDominoHeight tall (y), kDominoThickness thick (z); it falls
// along its z axis. Standing on the floor its centre is at y = kDominoRestY.
inline constexpr float kDominoWidth = 0.6f;
inline constexpr float kDominoHeight = 1.2f;
inline constexpr float kDominoThickness = 0.2f;
inline constexpr float kDominoMass = 0.1f;
inline constexpr float kDominoRestY = kFloorTop + kDominoHeight / 2;

// Every ball has the same body; only its look differs. A push gives the ball force x 0.02 s / mass:
// a full-strength launch (65) starts it at 17.3 m/s, and sliding on the floor it crosses the field
// from its start point to the far fence in about 1.05 s (docs/levels.md, "Ball tuning").
inline constexpr float kBallRadius = 0.4f;
inline constexpr float kBallMass = 0.075f;
inline constexpr float kBallDrag = 0.1f;

// Dia and ticket pickups: a trigger box of this size, centred at the pickup's place.
inline constexpr float kPickupSize = 0.7f;
inline constexpr float kPickupRestY = kFloorTop + 0.5f;

inline const Vec3 kBallStart{0, 0.9f, -7.8f};

}  // namespace cf::field
