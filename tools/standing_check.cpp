/*
 * Takes a snapshot of the pose of each active domino, runs the engine with no input of its own,
 * then compares the same objects with their snapshots and writes a fault line for each difference
 * beyond the limits. The snapshot has to come before the first frame, since stepping changes the
 * engine itself.
 */
#include "tools/standing_check.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/project_names.h"
#include "tools/place_text.h"

namespace cf {

namespace {

constexpr float kMaxMove = 0.02f;
constexpr float kMaxTurnDegrees = 3;

// The name and starting pose are copies, so a domino whose object is gone after the frames can
// still be reported.
struct Standing {
  Ref<Object> domino;
  std::string name;
  Vec3 position;
  Quat rotation;
};

}  // namespace

std::vector<std::string> DominosDisturbedBeforeTheShot(Engine& engine, float seconds) {
  std::vector<Standing> standing;
  for (Object* o : engine.FindAllWithTag(tags::kDomino))
    if (o->activeInHierarchy())
      standing.push_back({Ref<Object>(o), o->name, o->transform().position(), o->transform().rotation()});

  const int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60);

  std::vector<std::string> faults;
  for (const Standing& s : standing) {
    Object* now = s.domino.Get();
    bool moved = !now || !now->activeInHierarchy();
    if (!moved) {
      const float distance = glm::length(now->transform().position() - s.position);
      // A quaternion and its negative are the same rotation, hence the abs. Rounding can push the
      // dot product just above 1, where acos gives NaN and the turn test would fail silently.
      const float cosHalf = std::min(1.0f, std::abs(glm::dot(now->transform().rotation(), s.rotation)));
      const float turned = glm::degrees(2 * std::acos(cosHalf));
      moved = distance > kMaxMove || turned > kMaxTurnDegrees;
    }
    if (moved)
      faults.push_back("domino " + s.name + " at " + PlaceText(s.position) +
                       ": moves before the shot (not standing on the floor or an obstacle, leaning on "
                       "something, or in an obstacle's path)");
  }
  return faults;
}

}  // namespace cf
