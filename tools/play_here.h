#pragma once
// One shot played in this process exactly as `chainfall --headless --level N --shot S` plays it:
// the same modules in the same order, the same first frames, a fresh data folder. The engine and
// the game controller keep process-wide state, so a process plays at most one shot: the level
// tool runs every play in a process of its own (tools/play_pool.h forks one per play).
//
// Beside what the game's own shot summary tells, the play is watched from outside the game: the
// --trace events (the launch strength, the ball's contacts), which obstacle the ball or a domino
// touched, and, when asked, the ball's flight.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cf {

struct PlayRequest {
  int level = 0;          // --level N, or
  std::string levelFile;  // --level-file FILE when not empty
  std::string shot;       // exactly what --shot takes: "DX,DY" or "DX,DY@T"
  std::string resources;  // the game's resources folder
  bool recordFlight = false;
};

struct PlayResult {
  std::string error;    // empty when the play ran
  std::string summary;  // the game's own line: "shot 0,-150 level 1: complete, dominos 5/5, ..."
  std::string outcome;  // "complete", "game over", "no launch", "ticket event", "still playing"
  int dominos = 0, dominosInLevel = 0;
  int dia = 0, diaInLevel = 0;
  int tickets = 0, ticketsInLevel = 0;
  double endedAt = 0;
  double linePower = -1;  // the launch strength the game measured; -1 without a launch
  int bounces = 0;        // fence and obstacle contacts of the ball before it met a domino
  bool reachedDomino = false;
  // Where every drag starts: x and y in window pixels (y up), z its depth in front of the camera.
  Vec3 ballScreenPoint{0};
  std::vector<int> ballTouched;    // obstacles (their order among the file's obstacles) the ball hit
  std::vector<int> dominoTouched;  // obstacles a domino touched after the launch
  std::vector<Vec3> flight;        // the ball's place every frame from the launch (recordFlight)

  bool won() const { return outcome == "complete" || outcome == "ticket event"; }
  // Won with every dia and ticket of the level taken.
  bool perfect() const { return won() && dia == diaInLevel && tickets == ticketsInLevel; }
};

// A field made ready for a shot: the game started exactly as `chainfall --headless` starts it for
// the request, its frames run until the ball stands on the field (the frame after which the game's
// shot replay scripts the drag). A prepared field plays one shot; to play many, prepare it once and
// play each shot in a forked copy of the process (tools/play_pool.h). The game writes nothing into
// its data folder during a play, so the copies may share it.
//
// Build at most one per process, in a process that has built no engine before.
class PreparedField {
 public:
  PreparedField(const PlayRequest& level, const std::string& dataDir);
  ~PreparedField();
  PreparedField(const PreparedField&) = delete;
  PreparedField& operator=(const PreparedField&) = delete;

  const std::string& error() const;  // empty when the field is ready
  // Plays the shot ("DX,DY" or "DX,DY@T") to its end. Once per field.
  PlayResult Play(const std::string& shot, bool recordFlight);

 private:
  struct Game;
  std::unique_ptr<Game> game_;
};

// Prepares the request's field and plays its shot, with `dataDir` as the private data folder (it
// should be new and empty): the whole of one `chainfall --headless --shot` run.
PlayResult PlayHere(const PlayRequest& request, const std::string& dataDir);

// The result as one line of JSON and back (how a play's process hands it to the tool).
std::string ResultToJson(const PlayResult& result);
PlayResult ResultFromJson(const std::string& text);

}  // namespace cf
