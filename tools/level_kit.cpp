#include "tools/level_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/field.h"

namespace cf {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kStep = 0.7f;             // domino spacing along the chain
constexpr float kMinBend = 3.0f;          // the tightest bend a chain takes
constexpr float kDominoRadius = 0.35f;    // a domino's footprint, as a circle
constexpr float kChainClearance = 1.0f;   // between dominos that are not neighbours
constexpr float kMoverClearance = 0.55f;  // from a domino to the path of a moving obstacle
constexpr float kXLimit = 3.9f, kZNear = -6.0f, kZFar = 8.3f;
const Vec2 kBall(0, -7.8f);

double Radians(double degrees) {
  return degrees * kPi / 180;
}
Vec2 Heading(double angle) {  // 0 = up the field (+z), positive towards +x
  return Vec2(static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle)));
}
double AngleOf(Vec2 v) {
  return std::atan2(v.x, v.y);
}
Quat Yaw(double angle) {
  return Quat(static_cast<float>(std::cos(angle / 2)), 0, static_cast<float>(std::sin(angle / 2)), 0);
}
Vec2 Flat(Vec3 p) {
  return Vec2(p.x, p.z);
}

// ---- Obstacles: their footprints and the room their movement needs ---------------------------------

struct Footprint {
  float hx = 0, hz = 0;  // half extents of a box (along its own x and z)
  float radius = 0;      // a cylinder instead, when above 0
  float y = 0.9f;
};

Footprint FootprintOf(const std::string& name) {
  if (name == "Bar_Short") return {1.0f, 0.15f, 0, 0.8f};
  if (name == "Bar_Long") return {2.0f, 0.15f, 0, 0.8f};
  if (name == "Block_Small") return {0.4f, 0.4f, 0, 0.9f};
  if (name == "Block_Large") return {0.8f, 0.8f, 0, 0.9f};
  if (name == "Cylinder_Small") return {0, 0, 0.35f, 0.9f};
  if (name == "Cylinder_Large") return {0, 0, 0.7f, 0.9f};
  if (name == "Wall_Wide") return {3.0f, 0.2f, 0, 0.9f};
  return {0.5f, 0.5f, 0, 0.9f};
}

double YawOf(const Quat& q) {
  // The record's turn about the vertical axis.
  return 2 * std::atan2(double(q.y), double(q.w));
}

// Distance from p to the obstacle standing at centre c turned by yaw.
float DistanceToBody(const Footprint& f, Vec2 c, double yaw, Vec2 p) {
  const Vec2 d = p - c;
  if (f.radius > 0) return std::max(0.0f, glm::length(d) - f.radius);
  const float lx = static_cast<float>(d.x * std::cos(yaw) - d.y * std::sin(yaw));
  const float lz = static_cast<float>(d.x * std::sin(yaw) + d.y * std::cos(yaw));
  const Vec2 outside(std::max(0.0f, std::abs(lx) - f.hx), std::max(0.0f, std::abs(lz) - f.hz));
  return glm::length(outside);
}

// Distance from p to everything the obstacle covers while it moves (its body at rest when still).
float DistanceToObstacle(const MapData& o, Vec2 p) {
  const Footprint f = FootprintOf(o.name);
  const Vec2 c = Flat(o.Pos);
  const double yaw = YawOf(o.Rot);
  if (o.moveType && o.speed > 0) {
    const Vec2 travel = Flat(o.target);
    const int samples = std::max(2, static_cast<int>(glm::length(travel) / 0.1f) + 1);
    float best = 1e9f;
    for (int i = 0; i < samples; ++i)
      best = std::min(best, DistanceToBody(f, c + travel * (float(i) / (samples - 1)), yaw, p));
    return best;
  }
  if (o.moveType2 && glm::length(o.RotateAngle) > 0) {
    const float reach = f.radius > 0 ? f.radius : std::sqrt(f.hx * f.hx + f.hz * f.hz);
    return std::max(0.0f, glm::length(p - c) - reach);
  }
  return DistanceToBody(f, c, yaw, p);
}

bool Moves(const MapData& o) {
  return (o.moveType && o.speed > 0) || (o.moveType2 && glm::length(o.RotateAngle) > 0);
}

// Points covering everything the obstacle's body covers while it moves, 0.1 m apart.
std::vector<Vec2> SweptPoints(const MapData& o) {
  const Footprint f = FootprintOf(o.name);
  const Vec2 c = Flat(o.Pos);
  std::vector<Vec2> points;
  if (f.radius > 0 || (o.moveType2 && glm::length(o.RotateAngle) > 0 && !(o.moveType && o.speed > 0))) {
    const float reach = f.radius > 0 ? f.radius : std::sqrt(f.hx * f.hx + f.hz * f.hz);
    for (float x = -reach; x <= reach; x += 0.1f)
      for (float z = -reach; z <= reach; z += 0.1f)
        if (x * x + z * z <= reach * reach) points.push_back(c + Vec2(x, z));
  } else {
    const double yaw = YawOf(o.Rot);
    const float cy = static_cast<float>(std::cos(yaw)), sy = static_cast<float>(std::sin(yaw));
    for (float x = -f.hx; x <= f.hx + 1e-4f; x += 0.1f)
      for (float z = -f.hz; z <= f.hz + 1e-4f; z += 0.1f)
        points.push_back(c + Vec2(x * cy + z * sy, -x * sy + z * cy));
  }
  if (!(o.moveType && o.speed > 0)) return points;
  const Vec2 travel = Flat(o.target);
  const int samples = std::max(2, static_cast<int>(glm::length(travel) / 0.1f) + 1);
  std::vector<Vec2> swept;
  for (int i = 0; i < samples; ++i)
    for (Vec2 p : points) swept.push_back(p + travel * (float(i) / (samples - 1)));
  return swept;
}

// Obstacles that move must never pass through each other or through a still one: the game moves
// them by their transform, and the physics would let them overlap.
bool ObstaclesKeepApart(const std::vector<MapData>& obstacles) {
  constexpr float kApart = 0.3f;
  for (size_t i = 0; i < obstacles.size(); ++i)
    for (size_t j = i + 1; j < obstacles.size(); ++j) {
      if (!Moves(obstacles[i]) && !Moves(obstacles[j])) continue;
      for (Vec2 p : SweptPoints(obstacles[i]))
        if (DistanceToObstacle(obstacles[j], p) < kApart) return false;
    }
  return true;
}

MapData ObstacleRecord(const std::string& name, Vec2 at, double yaw) {
  MapData r;
  r.Type = 100;
  r.name = name;
  r.Pos = Vec3(at.x, FootprintOf(name).y, at.y);
  r.Rot = Yaw(yaw);
  return r;
}

// ---- Dominos -------------------------------------------------------------------------------------------

struct Palette {
  Color start, end, frame, frameEnd;
};

const Palette kPalettes[] = {
    {{1.0f, 0.55f, 0.2f, 1}, {0.2f, 0.9f, 1.0f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.2f, 0.9f, 1.0f, 1}},
    {{0.95f, 0.3f, 0.45f, 1}, {1.0f, 0.85f, 0.25f, 1}, {0.9f, 0.9f, 0.95f, 1}, {1.0f, 0.85f, 0.25f, 1}},
    {{0.35f, 0.5f, 1.0f, 1}, {0.4f, 1.0f, 0.55f, 1}, {0.85f, 0.9f, 1.0f, 1}, {0.4f, 1.0f, 0.55f, 1}},
    {{0.7f, 0.35f, 0.95f, 1}, {1.0f, 0.5f, 0.8f, 1}, {0.95f, 0.9f, 1.0f, 1}, {1.0f, 0.5f, 0.8f, 1}},
    {{0.25f, 0.85f, 0.75f, 1}, {1.0f, 0.6f, 0.2f, 1}, {0.9f, 1.0f, 0.95f, 1}, {1.0f, 0.6f, 0.2f, 1}},
    {{1.0f, 0.8f, 0.3f, 1}, {0.95f, 0.3f, 0.3f, 1}, {1.0f, 0.97f, 0.9f, 1}, {0.95f, 0.3f, 0.3f, 1}},
    {{0.55f, 0.95f, 0.3f, 1}, {0.3f, 0.6f, 1.0f, 1}, {0.95f, 1.0f, 0.9f, 1}, {0.3f, 0.6f, 1.0f, 1}},
    {{0.9f, 0.9f, 0.95f, 1}, {0.95f, 0.45f, 0.95f, 1}, {0.7f, 0.7f, 0.75f, 1}, {0.95f, 0.45f, 0.95f, 1}},
};

MapData DominoRecord(Vec2 at, double heading, int design, const Palette& p) {
  MapData r;
  r.Type = 0;
  r.name = std::string("DominoCommon0") + (design < 10 ? "0" : "") + std::to_string(design);
  r.Pos = Vec3(at.x, field::kDominoRestY, at.y);
  r.Rot = Yaw(heading);
  r.CenterColorChangeEnable = true;
  r.Color = p.start;
  r.ChangeColor = p.end;
  r.Time = 0.6f;
  r.FrameColorChangeEnable = true;
  r.FColor = p.frame;
  r.FChangeColor = p.frameEnd;
  r.FTime = 0.6f;
  r.FGlowStartTexColor = Color{0.2f, 0.2f, 0.2f, 1};
  r.FGlowEndTexColor = p.frameEnd;
  r.GlowStartTexColor = p.start;
  r.GlowEndTexColor = p.end;
  r.StartGlowPower = 0.2f;
  r.StartGlowStrength = 0.5f;
  r.EndGlowPower = 1.2f;
  r.EndGlowStrength = 3.0f;
  return r;
}

// A chain laid by walking: straight runs and bends, one domino every kStep.
class ChainWalker {
 public:
  ChainWalker(std::vector<Vec2>& placed, std::vector<double>& headings)
      : placed_(placed), headings_(headings) {}

  // Places the next domino `kStep` ahead after turning by `turn` (radians); false (and nothing
  // placed) when it would leave the field or come too close to the chain or the ball.
  bool Step(Vec2 from, double& heading, double turn, const std::function<bool(Vec2)>& free) {
    const double h = heading + turn;
    const Vec2 next = from + Heading(heading + turn / 2) * kStep;
    if (std::abs(next.x) > kXLimit || next.y < kZNear || next.y > kZFar) return false;
    if (glm::length(next - kBall) < 1.6f) return false;
    const size_t n = placed_.size();
    for (size_t j = 0; j + 2 < n; ++j)
      if (glm::length(placed_[j] - next) < kChainClearance) return false;
    if (!free(next)) return false;
    placed_.push_back(next);
    headings_.push_back(h);
    heading = h;
    return true;
  }

 private:
  std::vector<Vec2>& placed_;
  std::vector<double>& headings_;
};

// Walks a chain of up to `count` dominos from its first one: runs and bends drawn at random. Gives
// the number placed.
int WalkChain(Vec2 first, double heading, int count, double bendiness, KitRandom& random,
              std::vector<Vec2>& placed, std::vector<double>& headings,
              const std::function<bool(Vec2)>& free) {
  placed.push_back(first);
  headings.push_back(heading);
  ChainWalker walker(placed, headings);
  double h = heading;
  int side = random.Chance(0.5) ? 1 : -1;
  while (static_cast<int>(placed.size()) < count) {
    const bool bend = random.Chance(bendiness);
    const int run = bend ? random.Between(3, 7) : random.Between(2, 5);
    const double radius = random.Uniform(kMinBend, 4.5);
    const double turn = bend ? side * kStep / radius : 0;
    if (bend && random.Chance(0.6)) side = -side;
    int laid = 0;
    for (int i = 0; i < run && static_cast<int>(placed.size()) < count; ++i) {
      if (!walker.Step(placed.back(), h, turn, free)) {
        // Try bending the other way before giving up on the chain.
        if (!walker.Step(placed.back(), h, -side * kStep / kMinBend, free))
          return static_cast<int>(placed.size());
      }
      ++laid;
    }
    if (laid == 0) break;
  }
  return static_cast<int>(placed.size());
}

}  // namespace

// ---- Random -------------------------------------------------------------------------------------------

KitRandom::KitRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

uint64_t KitRandom::Next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double KitRandom::Uniform(double low, double high) {
  return low + (high - low) * (double(Next() >> 11) * (1.0 / 9007199254740992.0));
}

int KitRandom::Between(int low, int high) {
  return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
}

bool KitRandom::Chance(double p) {
  return Uniform(0, 1) < p;
}

// ---- Layouts ------------------------------------------------------------------------------------------

std::vector<std::string> KitIdeas() {
  return {"row",        "wall", "hide",   "bank",     "gate",  "paddle",
          "serpentine", "fork", "bounce", "gauntlet", "detour"};
}

bool IsKitIdea(const std::string& idea) {
  const auto ideas = KitIdeas();
  return std::find(ideas.begin(), ideas.end(), idea) != ideas.end();
}

bool ClearOfObstacles(const std::vector<MapData>& records, Vec3 place, float radius) {
  for (const MapData& r : records)
    if (KindOf(r.Type) == RecordKind::Obstacle &&
        DistanceToObstacle(r, Flat(place)) < radius + (Moves(r) ? kMoverClearance : 0.1f))
      return false;
  return true;
}

KitLayout LayOut(const std::string& idea, KitRandom& random) {
  KitLayout layout;
  layout.idea = idea;
  const Palette& palette = kPalettes[random.Between(0, 7)];
  const int design = random.Between(0, 11);
  std::vector<MapData> obstacles;

  // Where the chain starts and which way it runs.
  Vec2 first;
  double heading = 0;
  if (idea == "row") {
    first = Vec2(random.Uniform(-1.5, 1.5), random.Uniform(-5, -1));
    heading = AngleOf(first - kBall) + Radians(random.Uniform(-10, 10));
  } else if (idea == "bank") {
    const int side = random.Chance(0.5) ? 1 : -1;
    first = Vec2(side * random.Uniform(2.6f, 3.6f), random.Uniform(-3, 2));
    heading = -side * Radians(random.Uniform(60, 115));
  } else if (idea == "gauntlet") {
    first = Vec2(random.Uniform(-2, 2), random.Uniform(-3.5, 1));
    heading = AngleOf(first - kBall) + Radians(random.Uniform(-20, 20));
  } else if (idea == "detour") {
    first = Vec2(random.Uniform(-2.2, 2.2), random.Uniform(-3, 1.5));
    heading = AngleOf(first - kBall) + Radians(random.Uniform(-25, 25));
  } else if (idea == "hide") {
    first = Vec2(random.Uniform(-2.6, 2.6), random.Uniform(-1, 4.5));
    heading = AngleOf(first - kBall) + Radians(random.Uniform(-25, 25));
  } else {
    first = Vec2(random.Uniform(-2.4, 2.4), random.Uniform(-4, 3));
    heading = AngleOf(first - kBall) + Radians(random.Uniform(-20, 20));
  }
  const Vec2 line = first - kBall;
  const double lineAngle = AngleOf(line);
  auto onLine = [&](double fraction, double offset) {
    const Vec2 side(line.y, -line.x);
    return kBall + line * static_cast<float>(fraction) + glm::normalize(side) * static_cast<float>(offset);
  };
  auto pick = [&](std::initializer_list<const char*> names) {
    std::vector<const char*> list(names);
    return std::string(list[random.Between(0, static_cast<int>(list.size()) - 1)]);
  };

  // The obstacles of the idea, placed on or near the line from the ball to the first domino.
  const double aside = random.Uniform(0.9, 2.2) * (random.Chance(0.5) ? 1 : -1);
  if (idea == "hide") {
    // Across the way: most of the first domino is hidden behind it.
    const std::string name = pick({"Bar_Short", "Block_Large", "Cylinder_Large", "Block_Small", "Bar_Short"});
    obstacles.push_back(ObstacleRecord(name, onLine(random.Uniform(0.45, 0.7), random.Uniform(-0.8, 0.8)),
                                       lineAngle + Radians(random.Uniform(-20, 20))));
  } else if (idea == "wall" || idea == "bounce" || idea == "fork") {
    // Beside the way: it takes some of the shots at the first domino and turns others onto it.
    const std::string name =
        pick({"Bar_Short", "Bar_Long", "Block_Small", "Block_Large", "Cylinder_Large", "Cylinder_Small"});
    obstacles.push_back(ObstacleRecord(name, onLine(random.Uniform(0.35, 0.75), aside),
                                       lineAngle + Radians(random.Uniform(-35, 35))));
  } else if (idea == "bank") {
    obstacles.push_back(ObstacleRecord(pick({"Bar_Short", "Bar_Long", "Block_Large"}),
                                       onLine(random.Uniform(0.45, 0.7), random.Uniform(-0.3, 0.3)),
                                       lineAngle + Radians(random.Uniform(-15, 15))));
  } else if (idea == "gate") {
    const std::string name = pick({"Bar_Short", "Bar_Short", "Bar_Long", "Block_Small"});
    const double yaw = lineAngle;  // its long side across the line
    const Vec2 across(static_cast<float>(std::cos(yaw)), static_cast<float>(-std::sin(yaw)));
    const float travel = static_cast<float>(random.Uniform(2.0, 3.6)) * (random.Chance(0.5) ? 1.0f : -1.0f);
    // The line lies inside the gate's travel.
    const Vec2 start = onLine(random.Uniform(0.4, 0.65), 0) -
                       across * (travel * static_cast<float>(random.Uniform(0.2, 0.8)));
    MapData gate = ObstacleRecord(name, start, yaw);
    gate.moveType = true;
    gate.target = Vec3(across.x * travel, 0, across.y * travel);
    gate.speed = static_cast<float>(random.Uniform(1.0, 2.6));
    gate.stopTime = static_cast<float>(random.Uniform(0, 0.8));
    obstacles.push_back(gate);
  }
  if (idea == "detour") {
    // Mostly hidden, as in "hide", and a block sliding across the way just in front of the first
    // domino: the shot round the obstacle must also be timed.
    const std::string hider = pick({"Bar_Short", "Block_Large", "Cylinder_Large", "Block_Small"});
    // Its edge near the straight line: from a little over it to a little short of it.
    const Footprint body = FootprintOf(hider);
    const double halfWidth = body.radius > 0 ? body.radius : body.hx;
    const double off = (halfWidth + random.Uniform(-0.3, 0.4)) * (random.Chance(0.5) ? 1 : -1);
    obstacles.push_back(ObstacleRecord(hider, onLine(random.Uniform(0.45, 0.65), off),
                                       lineAngle + Radians(random.Uniform(-20, 20))));
    const double yaw = lineAngle;
    const Vec2 across(static_cast<float>(std::cos(yaw)), static_cast<float>(-std::sin(yaw)));
    const float travel = static_cast<float>(random.Uniform(3.0, 4.0)) * (random.Chance(0.5) ? 1.0f : -1.0f);
    const float before = static_cast<float>(random.Uniform(1.3, 1.9));  // metres in front of the domino
    const Vec2 crossing = first - glm::normalize(line) * before;
    MapData gate =
        ObstacleRecord(pick({"Block_Small", "Cylinder_Small"}),
                       crossing - across * (travel * static_cast<float>(random.Uniform(0.2, 0.8))), yaw);
    gate.moveType = true;
    gate.target = Vec3(across.x * travel, 0, across.y * travel);
    gate.speed = static_cast<float>(random.Uniform(1.4, 2.6));
    gate.stopTime = static_cast<float>(random.Uniform(0.3, 1.0));
    obstacles.push_back(gate);
  }
  if (idea == "gauntlet") {
    // A gate, mostly a small block, across the first part of the way; the paddle beside the rest.
    const std::string name = pick({"Block_Small", "Block_Small", "Cylinder_Small"});
    const double yaw = lineAngle;
    const Vec2 across(static_cast<float>(std::cos(yaw)), static_cast<float>(-std::sin(yaw)));
    const float travel = static_cast<float>(random.Uniform(3.0, 3.8)) * (random.Chance(0.5) ? 1.0f : -1.0f);
    const Vec2 start = onLine(random.Uniform(0.35, 0.5), 0) -
                       across * (travel * static_cast<float>(random.Uniform(0.2, 0.8)));
    MapData gate = ObstacleRecord(name, start, yaw);
    gate.moveType = true;
    gate.target = Vec3(across.x * travel, 0, across.y * travel);
    gate.speed = static_cast<float>(random.Uniform(1.4, 2.6));
    gate.stopTime = static_cast<float>(random.Uniform(0, 0.8));
    obstacles.push_back(gate);
  }
  if (idea == "paddle" || idea == "gauntlet") {
    MapData paddle =
        ObstacleRecord(pick({"Bar_Short", "Bar_Short", "Block_Large"}),
                       onLine(idea == "paddle" ? random.Uniform(0.45, 0.75) : random.Uniform(0.62, 0.75),
                              aside * (idea == "paddle" ? 0.6 : 1.0)),
                       Radians(random.Uniform(0, 180)));
    paddle.moveType2 = true;
    paddle.RotateAngle =
        Vec3(0, static_cast<float>(random.Uniform(60, 150) * (random.Chance(0.5) ? 1 : -1)), 0);
    obstacles.push_back(paddle);
  }
  if (idea == "serpentine") {
    obstacles.push_back(ObstacleRecord(pick({"Block_Small", "Cylinder_Small", "Cylinder_Large", "Bar_Short"}),
                                       onLine(random.Uniform(0.35, 0.7), aside * 0.8),
                                       Radians(random.Uniform(0, 180))));
  }
  // Nothing moving near the ball while it waits, nothing passing through another obstacle.
  for (const MapData& o : obstacles)
    if (DistanceToObstacle(o, kBall) < 1.3f) return layout;
  if (!ObstaclesKeepApart(obstacles)) return layout;

  // The chain, clear of every obstacle and its path.
  auto free = [&](Vec2 p) { return ClearOfObstacles(obstacles, Vec3(p.x, 0, p.y), kDominoRadius); };
  if (!free(first)) return layout;
  std::vector<Vec2> placed;
  std::vector<double> headings;
  int wanted = 0;
  double bendiness = 0.5;
  if (idea == "row")
    wanted = random.Between(6, 14);
  else if (idea == "serpentine")
    wanted = random.Between(24, 38), bendiness = 0.9;
  else
    wanted = random.Between(10, 22);
  if (idea == "fork") {
    // A trunk, then two branches side by side that part; both must fall.
    const int trunk = random.Between(3, 5);
    if (WalkChain(first, heading, trunk, 0.2, random, placed, headings, free) < trunk) return layout;
    const Vec2 split = placed.back();
    const double h = headings.back();
    const double part = Radians(random.Uniform(12, 30));
    const size_t splitIndex = placed.size() - 1;
    size_t firstBranch = placed.size();
    for (int branch : {-1, 1}) {
      const Vec2 normal(static_cast<float>(std::cos(h)), static_cast<float>(-std::sin(h)));
      const Vec2 start = split + Heading(h) * kStep + normal * (0.36f * branch);
      std::vector<Vec2> more;
      std::vector<double> moreHeadings;
      // The split domino and the other branch's first two stand close by design.
      auto freeOfChain = [&](Vec2 p) {
        if (!free(p)) return false;
        for (size_t j = 0; j < placed.size(); ++j) {
          if (j == splitIndex || (branch == 1 && j >= firstBranch && j < firstBranch + 2)) continue;
          if (glm::length(placed[j] - p) < kChainClearance) return false;
        }
        return true;
      };
      const int length = random.Between(4, 9);
      if (WalkChain(start, h + branch * part, length, 0.3, random, more, moreHeadings, freeOfChain) < 4)
        return layout;
      firstBranch = placed.size();
      placed.insert(placed.end(), more.begin(), more.end());
      headings.insert(headings.end(), moreHeadings.begin(), moreHeadings.end());
    }
  } else if (WalkChain(first, heading, wanted, bendiness, random, placed, headings, free) <
             std::min(wanted, 6)) {
    return layout;
  }

  for (size_t i = 0; i < placed.size(); ++i)
    layout.records.push_back(
        DominoRecord(placed[i], headings[i], (design + static_cast<int>(i) / 4) % 12, palette));
  for (const MapData& o : obstacles) layout.records.push_back(o);
  layout.first = Vec3(first.x, field::kDominoRestY, first.y);
  layout.facing = Heading(heading);
  return layout;
}

void ChangePace(std::vector<MapData>& records, KitRandom& random) {
  for (MapData& r : records) {
    if (KindOf(r.Type) != RecordKind::Obstacle) continue;
    if (r.moveType && r.speed > 0)
      r.speed *= static_cast<float>(random.Uniform(0.85, 1.15));
    else if (r.moveType2)
      r.RotateAngle *= static_cast<float>(random.Uniform(0.85, 1.15));
  }
}

bool PlacePickups(std::vector<MapData>& records, const std::vector<Vec3>& flight, int dia, bool ticket,
                  bool afterBounce, KitRandom& random) {
  // The flight up to its first domino.
  std::vector<Vec2> dominos;
  for (const MapData& r : records)
    if (KindOf(r.Type) == RecordKind::Domino) dominos.push_back(Flat(r.Pos));
  auto nearestDomino = [&](Vec2 p) {
    float best = 1e9f;
    for (Vec2 d : dominos) best = std::min(best, glm::length(d - p));
    return best;
  };
  size_t end = 0;
  while (end < flight.size() && nearestDomino(Flat(flight[end])) > 1.0f) ++end;
  size_t begin = 0;
  if (afterBounce) {
    // The first turn of the flight: its direction swings by more than 25 degrees.
    for (size_t i = 6; i + 6 < end; ++i) {
      const Vec2 before = Flat(flight[i]) - Flat(flight[i - 6]);
      const Vec2 after = Flat(flight[i + 6]) - Flat(flight[i]);
      if (glm::length(before) < 0.05f || glm::length(after) < 0.05f) continue;
      const float cosine = glm::dot(before, after) / (glm::length(before) * glm::length(after));
      if (cosine < std::cos(Radians(25))) {
        begin = i + 6;
        break;
      }
    }
    if (begin == 0) return false;
  }
  std::vector<Vec2> room;
  for (size_t i = begin; i < end; ++i) {
    const Vec2 p = Flat(flight[i]);
    if (glm::length(p - kBall) < 1.5f || std::abs(p.x) > 4.0f || p.y < -8.4f || p.y > 8.4f) continue;
    if (nearestDomino(p) < 1.0f || !ClearOfObstacles(records, Vec3(p.x, 0, p.y), 0.55f)) continue;
    room.push_back(p);
  }
  const int count = dia + (ticket ? 1 : 0);
  if (count == 0) return true;
  if (static_cast<int>(room.size()) < count * 4) return false;
  std::vector<Vec2> chosen;
  for (int k = 0; k < count; ++k) {
    // Spread over the room, each a little off its even place.
    const double at = (k + 0.5 + random.Uniform(-0.3, 0.3)) / count;
    Vec2 p = room[std::min(room.size() - 1, static_cast<size_t>(at * room.size()))];
    for (Vec2 q : chosen)
      if (glm::length(q - p) < 1.0f) return false;
    chosen.push_back(p);
  }
  for (int k = 0; k < count; ++k) {
    MapData r;
    const bool isTicket = ticket && k == count / 2;
    r.Type = isTicket ? 400 : 300;
    r.name = isTicket ? "Ticket" : "Dia_000";
    r.Pos = Vec3(chosen[k].x, field::kPickupRestY, chosen[k].y);
    r.Rot = IdentityRotation();
    records.push_back(r);
  }
  return true;
}

}  // namespace cf
