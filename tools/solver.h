#pragma once
// The level solver: plays a grid of shots a player can make on the default 540 x 960 window and
// measures how hard the level is.
//
// A shot of the grid is an aim angle (0 = straight up the field, positive to the right, every
// direction round the ball), a strength (the game's linePower) and a launch moment (seconds after
// the ball was placed). Only shots whose finger stays inside the window count. Measured:
//   - the win share: the share of counted shots that complete the level;
//   - the widest winning window: at one strength and moment, the widest run of neighbouring aim
//     angles that all win, in degrees from its first to its last angle;
//   - the bounces (fence and obstacle contacts before the first domino) the winning shots take;
//   - whether a perfect shot exists: a win that takes every dia and the ticket;
//   - for each obstacle, whether taking it out of the level changes the outcome of any shot that
//     touched it (those shots are played again without it);
//   - the most robust winning shot: the middle of the widest window (ties go to the shot with the
//     most winning neighbours in strength and moment), written as `chainfall --shot` takes it.
#include <optional>
#include <string>
#include <vector>

#include "game/map_data.h"
#include "tools/play_here.h"

namespace cf {

// A level as the solver plays it: a shipped level by number, or a level file by its path.
struct LevelUnderTest {
  int level = 0;          // 0 for a file
  std::string file;       // the level file's path
  std::string resources;  // the game's resources folder
  std::vector<MapData> records;
  std::string name() const;
};

// Finds and reads the file of level n (or the file at path); nothing, with the reason, when it
// cannot be read.
std::optional<LevelUnderTest> ShippedLevel(int n, const std::string& resources, std::string* why);
std::optional<LevelUnderTest> LevelFromFile(const std::string& path, const std::string& resources,
                                            std::string* why);

// How a drag on the window turns into a strength: measured from the game, not assumed.
struct AimScale {
  Vec3 ball{0};                  // the ball's screen point (pixels) and depth
  float pixelsPerReference = 1;  // window pixels per pixel of the game's drag measure
  float fullDrag = 250;          // the game's full-strength drag, in its own measure
  int windowWidth = 540, windowHeight = 960;

  // The drag (window pixels, y up) that aims at `angle` degrees with `strength`.
  Vec2 DragFor(double angleDegrees, double strength) const;
  bool InsideWindow(Vec2 drag) const;
};

// Plays one probe shot in a child process and reads the ball's screen point and the drag scale
// from what the game measured; nothing (with the reason) when the probe did not launch.
std::optional<AimScale> MeasureAim(const LevelUnderTest& level, std::string* why);

// "DX,DY" or "DX,DY@T", as --shot takes it (tenths of a pixel, hundredths of a second).
std::string ShotText(Vec2 drag, double moment);

struct SolveSettings {
  double angleStep = 2;
  std::vector<double> strengths{0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  std::vector<double> moments;  // empty: chosen from the level (see MomentsFor)
  int jobs = 0;                 // 0: every core
  bool obstacles = true;        // play again without each obstacle
  bool progress = true;
};

// One moment when nothing moves; else three, spread over the longest cycle of a moving obstacle.
std::vector<double> MomentsFor(const std::vector<MapData>& records);

struct ObstacleFigure {
  int index = 0;  // among the level's obstacles, in file order
  std::string name;
  Vec3 place{0};
  int touchedBy = 0;     // counted shots in which the ball or a domino touched it
  int replayed = 0;      // of those, played again without it
  bool matters = false;  // some replayed shot changed from won to lost or back
  std::string example;   // a shot whose outcome it changes
  bool exampleWonWith = false;
};

struct LevelFigures {
  std::string level;
  std::string idea;  // the kit's idea the level was generated from, when it was
  int directions = 0, strengthCount = 0, momentCount = 0;
  std::vector<double> moments;
  int plays = 0;    // the whole grid
  int counted = 0;  // in the window
  int wins = 0, perfects = 0;
  double winShare = 0, perfectShare = 0;
  double window = 0;  // degrees
  double windowFrom = 0, windowTo = 0, windowStrength = 0, windowMoment = 0;
  int fewestBounces = -1;            // of the winning shots; -1 when none wins
  int winsByBounces[3] = {0, 0, 0};  // 0, 1, 2 or more bounces
  std::string shot;                  // the most robust winning shot ("" when none wins)
  double shotAngle = 0, shotStrength = 0, shotMoment = 0;
  int shotBounces = 0;
  std::string perfectShot;  // the most robust perfect shot ("" when there is none)
  std::vector<ObstacleFigure> obstacles;
  int strengthMismatches = 0;  // shots whose measured launch strength is off the grid's
  int errors = 0;
  std::string firstError;
  double seconds = 0;
  int jobs = 0;
};

// One cell of the grid and how its play went.
struct GridShot {
  int angleIndex = 0, strengthIndex = 0, momentIndex = 0;
  double angle = 0, strength = 0, moment = 0;
  std::string shot;
  bool counted = false;
  PlayResult result;
};

// The grid's cells, in the order they are played (moment, then strength, then angle).
std::vector<GridShot> MakeGrid(const AimScale& aim, const SolveSettings& settings,
                               const std::vector<double>& moments);
// The figures of a played grid (everything but the obstacles and the time).
LevelFigures Measure(const std::vector<GridShot>& grid, const SolveSettings& settings, int directions,
                     int momentCount);

// The whole solve: the probe, the grid, the figures, the obstacles. Prints progress when asked;
// hands the played grid to *grid when given. A failed probe gives empty figures and the reason.
LevelFigures Solve(const LevelUnderTest& level, const SolveSettings& settings, std::string* why,
                   std::vector<GridShot>* grid = nullptr);

// The figures as the tool prints them.
std::string FiguresText(const LevelFigures& figures);

}  // namespace cf
