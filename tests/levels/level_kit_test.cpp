// The level kit's layouts, followed as the game moves their obstacles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/level_kit.h"

namespace cf {
namespace {

// An obstacle's footprint on the field at one moment: a turned box or a circle.
struct Shape {
  // The centre holds the field's x and z. A radius above zero makes the shape a circle; otherwise
  // hx and hz are half the box's sides. The yaw is in radians.
  Vec2 centre{0};
  double yaw = 0;
  float hx = 0, hz = 0, radius = 0;
};

// Works out the place from the record and the time alone, without an engine. A name not listed
// here keeps zero sizes and counts as a single point, so a new kind of obstacle needs its line.
Shape ShapeOf(const MapData& o, double t) {
  Shape s;
  if (o.name == "Bar_Short") s.hx = 1.0f, s.hz = 0.15f;
  if (o.name == "Bar_Long") s.hx = 2.0f, s.hz = 0.15f;
  if (o.name == "Block_Small") s.hx = s.hz = 0.4f;
  if (o.name == "Block_Large") s.hx = s.hz = 0.8f;
  if (o.name == "Cylinder_Small") s.radius = 0.35f;
  if (o.name == "Cylinder_Large") s.radius = 0.7f;
  s.centre = Vec2(o.Pos.x, o.Pos.z);
  // This gives the whole turn only for a rotation about the vertical axis.
  s.yaw = 2 * std::atan2(double(o.Rot.y), double(o.Rot.w));
  if (o.moveType && o.speed > 0) {
    // Out to its place + target, a pause, back, a pause.
    const double leg = glm::length(Vec2(o.target.x, o.target.z)) / o.speed;
    // With a leg of 2 s and a stop of 1 s the cycle is 6 s. At t = 4 the obstacle is on its way
    // back, at share 1 - (4 - 2 - 1) / 2 = 0.5; from 5 s to 6 s it rests at its start, share 0.
    const double cycle = 2 * (leg + o.stopTime);
    const double at = std::fmod(t, cycle);
    double share = 0;
    if (at < leg)
      share = at / leg;
    else if (at < leg + o.stopTime)
      share = 1;
    else if (at < 2 * leg + o.stopTime)
      share = 1 - (at - leg - o.stopTime) / leg;
    s.centre += Vec2(o.target.x, o.target.z) * static_cast<float>(share);
  } else if (o.moveType2) {
    // RotateAngle.y is read as degrees a second and added to the yaw the record starts with.
    s.yaw += o.RotateAngle.y * t * 3.14159265358979 / 180;
  }
  return s;
}

// Corners of a box, or many points round a circle.
std::vector<Vec2> Outline(const Shape& s) {
  std::vector<Vec2> out;
  const float c = static_cast<float>(std::cos(s.yaw)), n = static_cast<float>(std::sin(s.yaw));
  if (s.radius > 0) {
    // The 32 points lie on the circle, so the outline's edges run slightly inside it, by about 3
    // mm at radius 0.7.
    for (int k = 0; k < 32; ++k) {
      const double a = k * 2 * 3.14159265358979 / 32;
      out.push_back(s.centre +
                    s.radius * Vec2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))));
    }
    return out;
  }
  for (float x : {-s.hx, s.hx})
    for (float z : {-s.hz, s.hz}) out.push_back(s.centre + Vec2(x * c + z * n, -x * n + z * c));
  // The loops give the corners as (-,-), (-,+), (+,-), (+,+). Without the swap two of the edges
  // would be diagonals, and Overlap would test wrong normals.
  std::swap(out[2], out[3]);  // round the box
  return out;
}

// Separating axes of two convex outlines: overlapping when no edge normal separates them.
bool Overlap(const Shape& a, const Shape& b) {
  const auto pa = Outline(a), pb = Outline(b);
  // The edges of both outlines must be tried, as the only separating axis may belong to either
  // one.
  for (const auto* poly : {&pa, &pb})
    for (size_t i = 0; i < poly->size(); ++i) {
      const Vec2 edge = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
      // The axis needs no unit length, since both outlines are projected on the same one and only
      // compared.
      const Vec2 axis(-edge.y, edge.x);
      float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
      for (Vec2 p : pa) minA = std::min(minA, glm::dot(p, axis)), maxA = std::max(maxA, glm::dot(p, axis));
      for (Vec2 p : pb) minB = std::min(minB, glm::dot(p, axis)), maxB = std::max(maxB, glm::dot(p, axis));
      // One axis with a gap settles it. The comparison is strict, so outlines that just touch
      // count as overlapping.
      if (maxA < minB || maxB < minA) return false;
    }
  return true;
}

TEST(LevelKit, NoObstacleEverMovesIntoAnother) {
  for (const std::string idea : {"gauntlet", "detour"}) {
    int laid = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
      KitRandom random(seed);
      const KitLayout layout = LayOut(idea, random);
      std::vector<MapData> obstacles;
      for (const MapData& r : layout.records)
        if (KindOf(r.Type) == RecordKind::Obstacle) obstacles.push_back(r);
      // A seed may give a layout without obstacles; laid counts the others, so that the test
      // cannot pass by skipping nearly all of them.
      if (obstacles.empty()) continue;
      ++laid;
      ASSERT_EQ(obstacles.size(), 2u) << idea << " seed " << seed;
      // Both shapes are taken at the same t, some 600 moments over 12 s.
      for (double t = 0; t < 12; t += 0.02)
        ASSERT_FALSE(Overlap(ShapeOf(obstacles[0], t), ShapeOf(obstacles[1], t)))
            << idea << " seed " << seed << " at " << t << " s";
    }
    EXPECT_GT(laid, 20) << idea;
  }
}

TEST(LevelKit, ANewPaceKeepsEveryPathAsDrawn) {
  int paced = 0;
  for (uint64_t seed = 1; seed <= 200 && paced < 10; ++seed) {
    KitRandom random(seed);
    const KitLayout layout = LayOut("gauntlet", random);
    if (layout.records.empty()) continue;
    ++paced;
    std::vector<MapData> records = layout.records;
    ChangePace(records, random);
    // The records are compared by index below, so their number and order must stay.
    ASSERT_EQ(records.size(), layout.records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      const MapData &was = layout.records[i], &now = records[i];
      EXPECT_EQ(now.Pos, was.Pos);
      EXPECT_EQ(now.Rot, was.Rot);
      EXPECT_EQ(now.target, was.target);
      EXPECT_EQ(now.stopTime, was.stopTime);
      if (was.moveType && was.speed > 0) {
        EXPECT_NE(now.speed, was.speed) << "seed " << seed;
        // The new pace must differ, but by at most 15 percent: a speed of 2 may become 1.7 to 2.3.
        EXPECT_GE(now.speed / was.speed, 0.85f);
        EXPECT_LE(now.speed / was.speed, 1.15f);
      } else if (was.moveType2) {
        EXPECT_NE(now.RotateAngle.y, was.RotateAngle.y) << "seed " << seed;
        // A positive ratio also means that the direction of turning is kept.
        EXPECT_GE(now.RotateAngle.y / was.RotateAngle.y, 0.85f);
        EXPECT_LE(now.RotateAngle.y / was.RotateAngle.y, 1.15f);
      } else {
        // Records that do not move, the dominos among them, must come through unchanged.
        EXPECT_EQ(now.speed, was.speed);
        EXPECT_EQ(now.RotateAngle, was.RotateAngle);
      }
    }
  }
  // Fails when 200 seeds yield fewer than ten layouts to compare.
  EXPECT_EQ(paced, 10);
}

}  // namespace
}  // namespace cf
