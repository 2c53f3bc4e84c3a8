#pragma once
// The level kit: seeded layouts of level records from a handful of ideas, for the generator.
//
// Every layout is a chain of dominos laid along a path (straight runs and bends of 3 m or more,
// 0.7 m apart, each domino facing along the path), started by one domino the ball must meet face
// on, plus obstacles and pickups as the idea asks. The kit keeps what the game needs to play a
// level fairly: every domino inside the fences and clear of the ball's start, no two dominos of
// the chain too close except neighbours, no domino in the path of a sliding or spinning obstacle,
// nothing moving near the ball before the shot, no obstacle passing through another.
//
// The ideas (see KitIdeas()):
//   row         a chain whose first domino faces the ball (the teaching levels)
//   wall        a static obstacle beside the straight line to the first domino: it takes some
//               shots and turns others onto the first domino
//   hide        a static obstacle across the straight line: the first domino is hidden
//   bank        the first domino faces across the field: only a shot off a side fence meets its
//               face, and a bar keeps the direct shots off
//   gate        a bar sliding across the line to the first domino: the launch must be timed
//   paddle      a spinning bar in front of the first domino
//   serpentine  a long chain of bends, a block in its way
//   fork        the chain splits in two branches that both must fall
//   bounce      a wall, with the pickups where only shots off a fence pass
//   gauntlet    a sliding gate and a spinning paddle together
//   detour      a static obstacle hides the first domino, and a bar slides across the way just in
//               front of it: the shot round the obstacle must be timed
#include <cstdint>
#include <string>
#include <vector>

#include "game/map_data.h"

namespace cf {

// A small random generator with the same sequence on every machine (the standard library's
// distributions may differ between implementations).
class KitRandom {
 public:
  explicit KitRandom(uint64_t seed);
  uint64_t Next();
  double Uniform(double low, double high);
  int Between(int low, int high);  // low to high, both included
  bool Chance(double p);

 private:
  uint64_t state_;
};

std::vector<std::string> KitIdeas();
bool IsKitIdea(const std::string& idea);

struct KitLayout {
  std::vector<MapData> records;
  std::string idea;
  // The first domino of the chain and the way it falls (unit vector on the field).
  Vec3 first{0};
  Vec2 facing{0, 1};
};

// One layout of the idea from the generator; empty records when the draw could not be laid out
// within the field (the caller draws again with the next seed).
KitLayout LayOut(const std::string& idea, KitRandom& random);

// Each sliding obstacle's speed and each spinning one's turn rate scaled by 0.85 to 1.15: the
// same paths at another pace.
void ChangePace(std::vector<MapData>& records, KitRandom& random);

// Pickups placed along a flight (the ball's places, in order): `dia` dia and, when `ticket`, one
// ticket, spread over the part of the flight between its start and its first domino, each clear of
// every domino and obstacle (and of their paths). With `afterBounce`, only the part after the
// first turn of the flight is used. False when the flight has no room for them.
bool PlacePickups(std::vector<MapData>& records, const std::vector<Vec3>& flight, int dia, bool ticket,
                  bool afterBounce, KitRandom& random);

// Whether a record's place (a domino, a pickup) keeps clear of every obstacle's body and path.
bool ClearOfObstacles(const std::vector<MapData>& records, Vec3 place, float radius);

}  // namespace cf
