#pragma once
// Shots as a player makes them, and the stored winning shot of each shipped level.
//
// A shot is a drag from the ball's point on the screen by (DX, DY) window pixels (y up) on the
// default 540 x 960 window, written "DX,DY"; "DX,DY@T" presses T seconds of game time after the
// ball of the play was placed (so that moving obstacles stand where the shot expects them), and
// without "@T" the finger presses at once.
//
// resources/Data/solutions.json holds one entry per shipped level, {"level": N, "shot": "DX,DY"},
// plus what the level tools measured about it; the level verifier replays them and the
// playthrough plays them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cf {

class Log;

struct Shot {
  Vec2 drag{0};
  double pressAt = 0;  // seconds after the ball was placed

  // "DX,DY" or "DX,DY@T"; nullopt (and the reason in *error) for anything else.
  static std::optional<Shot> Parse(const std::string& text, std::string* error = nullptr);
  std::string ToText() const;
};

struct KnownShot {
  int level = 0;
  Shot shot;
};

// The file's entries in the file's order. A missing or unreadable file, or an entry without a
// level and a readable shot, is logged and left out; nothing else is checked here.
std::vector<KnownShot> LoadSolutions(const std::filesystem::path& file, Log& log);
std::filesystem::path SolutionsFile(const std::filesystem::path& resources);
// The known shot of one level, if the list has one.
std::optional<Shot> KnownShotFor(const std::vector<KnownShot>& shots, int level);

}  // namespace cf
