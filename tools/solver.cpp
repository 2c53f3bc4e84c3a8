/*
 * Finds out how hard a level is by playing a grid of shots on it and counting the wins. Solve
 * drives the work: a probe shot gives the scale between drag pixels and launch strength, MakeGrid
 * turns angles, strengths and moments into written shots, the ones inside the window are played in
 * parallel, and Measure reduces the results to figures. Obstacles are then judged by replaying the
 * shots that touched them on a copy of the level without them. The grid's cell order and the
 * obstacles' order among the records are shared by several functions and must stay the same in all
 * of them.
 */
#include "tools/solver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/options.h"
#include "game/json_helper.h"
#include "game/level_file.h"
#include "tools/place_text.h"
#include "tools/play_pool.h"

namespace cf {

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The probe's drag: straight back, short enough never to reach full strength in either measure.
constexpr float kProbeDrag = 100;
// How far the launch strength the game measured may be from the grid's before the tool says so.
constexpr double kStrengthTolerance = 0.01;

// Any fault in the records rejects the level, and the first one is reported. `n` is 0 for a level
// that is played from its file rather than by number.
std::optional<LevelUnderTest> FromText(const std::string& path, const std::string& text, int n,
                                       const std::string& resources, std::string* why) {
  std::vector<std::string> faults;
  LevelUnderTest level;
  level.level = n;
  level.file = path;
  level.resources = resources;
  level.records = JsonHelper::FromJson<MapData>(text, &faults);
  if (!faults.empty()) {
    if (why) *why = path + ": " + faults.front();
    return std::nullopt;
  }
  return level;
}

// The pointers point into `records`, so they hold only while that vector lives unchanged. A
// position in the result is the obstacle index that MakeLevelWithout and the touched lists in
// Solve go by.
std::vector<const MapData*> Obstacles(const std::vector<MapData>& records) {
  std::vector<const MapData*> out;
  for (const MapData& r : records)
    if (KindOf(r.Type) == RecordKind::Obstacle) out.push_back(&r);
  return out;
}

// The request that plays `shot` on the level (or on the same level from another resources folder
// or file, for the plays without an obstacle).
PlayRequest RequestFor(const LevelUnderTest& level, const std::string& shot) {
  PlayRequest r;
  r.resources = level.resources;
  r.shot = shot;
  if (level.level > 0)
    r.level = level.level;
  else
    r.levelFile = level.file;
  return r;
}

// The level without its obstacle k, played the way the level itself is played: a shipped level
// from a resources folder whose level file lacks the obstacle (everything else linked to the real
// one), a file as another file.
struct LevelWithout {
  LevelUnderTest level;
  fs::path scratch;
  // remove_all deletes the symbolic links in the scratch folder, not the resources they lead to.
  ~LevelWithout() {
    std::error_code ec;
    if (!scratch.empty()) fs::remove_all(scratch, ec);
  }
};

bool WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// On success `out` plays like the original and owns the scratch folder until it is destroyed, so
// its plays must be finished by then.
bool MakeLevelWithout(const LevelUnderTest& level, int obstacle, LevelWithout& out) {
  std::vector<MapData> records;
  int k = 0;
  for (const MapData& r : level.records) {
    // k advances on obstacles alone, since && stops at any other record. With obstacle = 1 and the
    // records obstacle, dia, obstacle, the third is dropped.
    if (KindOf(r.Type) == RecordKind::Obstacle && k++ == obstacle) continue;
    records.push_back(r);
  }
  std::error_code ec;
  // Process id and obstacle index keep parallel runs apart. A folder left under the same name is
  // cleared first, or the links below would collide with old ones.
  out.scratch = fs::temp_directory_path(ec) /
                ("chainfall-without-" + std::to_string(::getpid()) + "-" + std::to_string(obstacle));
  fs::remove_all(out.scratch, ec);
  out.level = level;
  out.level.records = records;
  const std::string text = JsonHelper::ToJson(records);
  if (level.level == 0) {
    fs::create_directories(out.scratch, ec);
    out.level.file = (out.scratch / "Level.json").string();
    return WriteText(out.level.file, text);
  }
  const fs::path resources = out.scratch / "resources";
  fs::create_directories(resources / "Data", ec);
  const std::string own = "Level_" + std::to_string(level.level) + ".json";
  // Everything but Data is linked whole; Data becomes a real folder so that a single file in it
  // can differ. The targets are absolute, because a relative link would be resolved from the
  // scratch folder.
  for (const auto& entry : fs::directory_iterator(level.resources, ec)) {
    if (entry.path().filename() == "Data") continue;
    fs::create_directory_symlink(fs::absolute(entry.path()), resources / entry.path().filename(), ec);
  }
  // The level's own file must not be linked: WriteText would follow the link and overwrite the
  // real level.
  for (const auto& entry : fs::directory_iterator(fs::path(level.resources) / "Data", ec))
    if (entry.path().filename() != own)
      fs::create_symlink(fs::absolute(entry.path()), resources / "Data" / entry.path().filename(), ec);
  out.level.resources = resources.string();
  out.level.file = (resources / "Data" / own).string();
  return WriteText(out.level.file, text);
}

// The runs of neighbouring winning angles in one row of the grid (the angles wrap round).
struct Run {
  // `start` is an angle index and start + length may pass the end of the row; take it modulo the
  // row's size.
  int start = 0, length = 0;
};
// Walks the row once, beginning after a loss, and lengthens the last run while the next win
// adjoins it. For win, win, loss, win the walk visits 3, 0, 1, 2 and gives one run, start 3 and
// length 3.
std::vector<Run> WinningRuns(const std::vector<bool>& wins) {
  const int n = static_cast<int>(wins.size());
  std::vector<Run> runs;
  // Besides giving the full circle as one run, this return protects the search for a loss below,
  // which would run off the end of a row without one.
  if (std::all_of(wins.begin(), wins.end(), [](bool w) { return w; })) return {{0, n}};
  // Start just after a loss so that a run across the wrap is seen whole.
  int first = 0;
  while (wins[first]) ++first;
  for (int k = 1; k <= n; ++k) {
    const int i = (first + k) % n;
    if (!wins[i]) continue;
    if (!runs.empty() && (runs.back().start + runs.back().length) % n == i)
      ++runs.back().length;
    else
      runs.push_back({i, 1});
  }
  return runs;
}

// A cell of -1 means that no shot qualified.
struct Pick {
  int cell = -1;
  int length = 0;
  int neighbours = 0;
};

// The middle of the widest run of cells for which `good` holds; ties go to the most good
// neighbours (same angle, the next strengths, the other moments).
Pick MostRobust(const std::vector<GridShot>& grid, int directions, int strengths, int moments,
                const std::function<bool(const GridShot&)>& good) {
  // Must match the nesting in MakeGrid: moments outermost, then strengths, then angles. With 180
  // directions and 9 strengths, angle 5 of strength 2 at moment 0 is cell 2 * 180 + 5 = 365.
  auto cellAt = [&](int a, int s, int m) { return (m * strengths + s) * directions + a; };
  auto isGood = [&](int a, int s, int m) {
    const GridShot& g = grid[cellAt(a, s, m)];
    // A shot outside the window was not played, so it ends a run just as a loss does.
    return g.counted && good(g);
  };
  Pick best;
  for (int m = 0; m < moments; ++m)
    for (int s = 0; s < strengths; ++s) {
      std::vector<bool> row(directions);
      for (int a = 0; a < directions; ++a) row[a] = isGood(a, s, m);
      // The middle may lie across the wrap: a run of 5 from index 178 of 180 has its middle at
      // (178 + 2) % 180 = 0. An even run takes the lower of its two middle cells, so a run of 4
      // gives its second.
      for (const Run& run : WinningRuns(row)) {
        // A run all the way round has no middle: straight up the field then.
        const int a =
            run.length == directions ? directions / 2 : (run.start + (run.length - 1) / 2) % directions;
        // Strengths do not wrap as angles do, so the weakest and the strongest have one neighbour
        // fewer to gain from.
        int neighbours = 0;
        for (int ds : {-1, 1})
          if (s + ds >= 0 && s + ds < strengths && isGood(a, s + ds, m)) ++neighbours;
        for (int om = 0; om < moments; ++om)
          if (om != m && isGood(a, s, om)) ++neighbours;
        // Strict comparisons: on a full tie the earlier moment, then the lower strength index,
        // then the earlier run stays.
        if (run.length > best.length || (run.length == best.length && neighbours > best.neighbours))
          best = {cellAt(a, s, m), run.length, neighbours};
      }
    }
  return best;
}

double Round(double v, double unit) {
  return std::round(v / unit) * unit;
}

// Trims what the rounding leaves behind: 12.50 becomes 12.5, 3.0 becomes 3, and -0.04 at one
// decimal goes from -0.0 through -0 to 0. The test for a point keeps the zeros of a whole number
// such as 100.
std::string Number(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::string LevelUnderTest::name() const {
  return level > 0 ? "level " + std::to_string(level) : file;
}

std::optional<LevelUnderTest> ShippedLevel(int n, const std::string& resources, std::string* why) {
  const fs::path path =
      fs::path(resources) / "Data" / ("Level_" + std::to_string(LevelFileNumber(n)) + ".json");
  auto source = ReadLevelFile(path.string());
  if (!source) {
    if (why) *why = "level " + std::to_string(n) + " has no readable level file (" + path.string() + ")";
    return std::nullopt;
  }
  return FromText(path.string(), source->text, n, resources, why);
}

// The level number stays 0, which makes RequestFor send the path instead. The path is made
// absolute so that it holds whatever folder a play runs in.
std::optional<LevelUnderTest> LevelFromFile(const std::string& path, const std::string& resources,
                                            std::string* why) {
  auto source = ReadLevelFile(path);
  if (!source) {
    if (why) *why = "cannot read \"" + path + "\"";
    return std::nullopt;
  }
  return FromText(fs::absolute(path).string(), source->text, 0, resources, why);
}

Vec2 AimScale::DragFor(double angleDegrees, double strength) const {
  // The game's measure: the drag's length in its own pixels with the ball's depth as a third side.
  const double measured = fullDrag * strength;
  // Takes the depth back out of the three-sided length: with a measured length of 250 and a depth
  // of 150, flat is sqrt(62500 - 22500) = 200. When the strength asks for less than the depth
  // alone gives, max keeps the root real and the drag becomes zero.
  const double flat = std::sqrt(std::max(0.0, measured * measured - double(ball.z) * ball.z));
  const double length = flat * pixelsPerReference;
  const double a = angleDegrees * kPi / 180;
  // The ball flies away from the drag: aiming right (+x on the field) drags left.
  return Vec2(static_cast<float>(-length * std::sin(a)), static_cast<float>(-length * std::cos(a)));
}

// Tests the point where the drag ends, edges included. It rounds as ShotText does, so the verdict
// fits the shot really played: from x = 400 a drag of -400.04 is written as -400, ends at 0 and
// counts.
bool AimScale::InsideWindow(Vec2 drag) const {
  // Tenths of a pixel, as the shot is written.
  const double x = ball.x + Round(drag.x, 0.1), y = ball.y + Round(drag.y, 0.1);
  return x >= 0 && x <= windowWidth && y >= 0 && y <= windowHeight;
}

// Plays one shot of known pixel length and reads back where the ball stood and how strong the
// launch was. This has to come before MakeGrid, which needs the scale for every drag.
std::optional<AimScale> MeasureAim(const LevelUnderTest& level, std::string* why) {
  const PlayRequest probe = RequestFor(level, ShotText(Vec2(0, kProbeDrag), 0));
  const PlayResult r = ResultFromJson(RunInChild([&probe] {
    const fs::path dir = ScratchRoot() / ("chainfall-probe-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    PlayResult result = PlayHere(probe, dir.string());
    fs::remove_all(dir, ec);
    return ResultToJson(result);
  }));
  AimScale aim;
  // The window size is that of default options, so which shots count depends on those defaults.
  const AppOptions defaults;
  aim.windowWidth = defaults.width;
  aim.windowHeight = defaults.height;
  aim.ball = r.ballScreenPoint;
  const double measured = r.linePower * aim.fullDrag;
  const double flat = std::sqrt(std::max(0.0, measured * measured - double(aim.ball.z) * aim.ball.z));
  // The strength must lie strictly between 0 and 1: at full strength a longer drag could give the
  // same reading, and the scale could not be worked out from it.
  if (!r.error.empty() || r.linePower <= 0 || r.linePower >= 1 || flat <= 0) {
    if (why)
      *why = "the probe shot " + probe.shot + " on " + level.name() + " did not launch as expected (" +
             (r.error.empty() ? r.summary : r.error) + ")";
    return std::nullopt;
  }
  // The inverse of DragFor: if the strength and depth give a flat length of 200, a drag of 100
  // pixels makes 0.5 pixels per reference unit.
  aim.pixelsPerReference = static_cast<float>(kProbeDrag / flat);
  return aim;
}

std::string ShotText(Vec2 drag, double moment) {
  std::string text = Number(drag.x, 1) + "," + Number(drag.y, 1);
  if (moment > 0) text += "@" + Number(moment, 2);
  return text;
}

// Picks start moments spread over the slowest obstacle's cycle, so that moving obstacles are met
// in different positions. A level where nothing moves needs just moment 0, which keeps its grid a
// third of the size.
std::vector<double> MomentsFor(const std::vector<MapData>& records) {
  double cycle = 0;
  for (const MapData* o : Obstacles(records)) {
    if (o->moveType && o->speed > 0) {
      // There and back, with a stop at each end: a path of 4 at speed 2 with stops of 0.5 takes 2
      // * (2 + 0.5) = 5 seconds.
      cycle = std::max(cycle, 2.0 * (glm::length(o->target) / o->speed + o->stopTime));
    } else if (o->moveType2) {
      // The fastest axis sets the time of a turn: 90 degrees a second gives 4 seconds.
      const float rate =
          std::max({std::abs(o->RotateAngle.x), std::abs(o->RotateAngle.y), std::abs(o->RotateAngle.z)});
      if (rate > 0) cycle = std::max(cycle, 360.0 / rate);
    }
  }
  if (cycle <= 0) return {0};
  // The cap keeps a very slow obstacle from pushing the waits out: at 6 seconds or more the
  // moments are 0, 2 and 4. A cycle of 5 gives 0, 1.65 and 3.35.
  cycle = std::min(cycle, 6.0);
  return {0, Round(cycle / 3, 0.05), Round(2 * cycle / 3, 0.05)};
}

std::vector<GridShot> MakeGrid(const AimScale& aim, const SolveSettings& settings,
                               const std::vector<double>& moments) {
  // A step of 2 degrees gives 180 directions, from -180 to 178; 180 itself would repeat the first.
  const int directions = static_cast<int>(std::lround(360 / settings.angleStep));
  std::vector<GridShot> grid;
  for (size_t m = 0; m < moments.size(); ++m)
    for (size_t s = 0; s < settings.strengths.size(); ++s)
      for (int a = 0; a < directions; ++a) {
        GridShot g;
        g.angleIndex = a;
        g.strengthIndex = static_cast<int>(s);
        g.momentIndex = static_cast<int>(m);
        g.angle = -180 + a * settings.angleStep;
        g.strength = settings.strengths[s];
        g.moment = moments[m];
        const Vec2 drag = aim.DragFor(g.angle, g.strength);
        g.shot = ShotText(drag, g.moment);
        // Shots outside the window are marked but kept, because cells are found by arithmetic and
        // a gap would shift all that follow.
        g.counted = aim.InsideWindow(drag);
        grid.push_back(std::move(g));
      }
  return grid;
}

// Needs the grid in MakeGrid's order with the results filled in. Failed plays are tallied apart
// and left out of `counted`, so the shares are taken over plays that ran to a result.
LevelFigures Measure(const std::vector<GridShot>& grid, const SolveSettings& settings, int directions,
                     int momentCount) {
  LevelFigures f;
  const int strengths = static_cast<int>(settings.strengths.size());
  f.directions = directions;
  f.strengthCount = strengths;
  f.momentCount = momentCount;
  f.plays = static_cast<int>(grid.size());
  for (const GridShot& g : grid) {
    if (!g.result.error.empty()) {
      if (f.errors++ == 0) f.firstError = g.shot + ": " + g.result.error;
      continue;
    }
    if (!g.counted) continue;
    ++f.counted;
    // A negative strength in the result is not compared.
    if (g.result.linePower >= 0 && std::abs(g.result.linePower - g.strength) > kStrengthTolerance)
      ++f.strengthMismatches;
    if (!g.result.won()) continue;
    ++f.wins;
    if (g.result.perfect()) ++f.perfects;
    // Three bins: no bounce, one, and two or more, so a win with 5 bounces lands in the last.
    ++f.winsByBounces[std::min(2, g.result.bounces)];
    if (f.fewestBounces < 0 || g.result.bounces < f.fewestBounces) f.fewestBounces = g.result.bounces;
  }
  if (f.counted > 0) {
    f.winShare = double(f.wins) / f.counted;
    f.perfectShare = double(f.perfects) / f.counted;
  }
  const Pick win = MostRobust(grid, directions, strengths, momentCount,
                              [](const GridShot& g) { return g.result.error.empty() && g.result.won(); });
  if (win.cell >= 0) {
    const GridShot& g = grid[win.cell];
    // The width is measured between the outer winning angles, not by cells: 6 cells at 2 degrees
    // span 10, and a lone winning angle has a window of 0.
    f.window = win.length >= directions ? 360 : (win.length - 1) * settings.angleStep;
    f.windowStrength = g.strength;
    f.windowMoment = g.moment;
    // The integer division repeats the choice of middle in MostRobust. Six cells at 2 degrees with
    // the pick at 10: half is 4, so the window runs from 6 to 16. Across the wrap an end may pass
    // 180 or -180.
    const double half = (win.length - 1) / 2 * settings.angleStep;
    f.windowFrom = g.angle - half;
    f.windowTo = f.windowFrom + (win.length - 1) * settings.angleStep;
    f.shot = g.shot;
    f.shotAngle = g.angle;
    f.shotStrength = g.strength;
    f.shotMoment = g.moment;
    f.shotBounces = g.result.bounces;
  }
  const Pick perfect = MostRobust(grid, directions, strengths, momentCount, [](const GridShot& g) {
    return g.result.error.empty() && g.result.perfect();
  });
  if (perfect.cell >= 0) f.perfectShot = grid[perfect.cell].shot;
  return f;
}

// When the probe fails, the figures come back at their defaults with the reason in `why`, and
// `playedGrid` is left untouched.
LevelFigures Solve(const LevelUnderTest& level, const SolveSettings& settings, std::string* why,
                   std::vector<GridShot>* playedGrid) {
  const auto started = std::chrono::steady_clock::now();
  const int jobs = settings.jobs > 0 ? settings.jobs : DefaultJobs();
  auto aim = MeasureAim(level, why);
  if (!aim) return {};
  const std::vector<double> moments = settings.moments.empty() ? MomentsFor(level.records) : settings.moments;
  std::vector<GridShot> grid = MakeGrid(*aim, settings, moments);
  std::vector<PlayRequest> requests;
  // Remembers which cell each request came from: results[k] belongs to grid[played[k]]. This
  // relies on PlayAll answering in the order of the requests.
  std::vector<size_t> played;
  for (size_t i = 0; i < grid.size(); ++i)
    if (grid[i].counted) {
      requests.push_back(RequestFor(level, grid[i].shot));
      played.push_back(i);
    }
  Progress progress(level.name(), requests.size());
  auto results = PlayAll(requests, jobs, settings.progress ? &progress : nullptr);
  for (size_t k = 0; k < played.size(); ++k) grid[played[k]].result = std::move(results[k]);

  const int directions = static_cast<int>(std::lround(360 / settings.angleStep));
  LevelFigures f = Measure(grid, settings, directions, static_cast<int>(moments.size()));
  f.level = level.name();
  f.moments = moments;
  f.jobs = jobs;

  // Each obstacle: the shots that touched it, played again without it, until one changes.
  const auto obstacles = Obstacles(level.records);
  for (size_t k = 0; k < obstacles.size(); ++k) {
    ObstacleFigure o;
    o.index = static_cast<int>(k);
    o.name = obstacles[k]->name;
    o.place = obstacles[k]->Pos;
    std::vector<size_t> touched;
    for (size_t i = 0; i < grid.size(); ++i) {
      const PlayResult& r = grid[i].result;
      if (!grid[i].counted || !r.error.empty()) continue;
      auto has = [&](const std::vector<int>& list) {
        return std::count(list.begin(), list.end(), int(k)) > 0;
      };
      if (has(r.ballTouched) || has(r.dominoTouched)) touched.push_back(i);
    }
    o.touchedBy = static_cast<int>(touched.size());
    // Lives for one pass of the loop, so each scratch folder is gone before the next obstacle's is
    // made.
    LevelWithout without;
    // An obstacle that no counted shot touched is not replayed, which also spares building its
    // scratch folder.
    if (settings.obstacles && !touched.empty() && MakeLevelWithout(level, static_cast<int>(k), without)) {
      // Wins first: an obstacle a winning shot needs shows at once; then the rest in batches.
      std::stable_sort(touched.begin(), touched.end(),
                       [&](size_t a, size_t b) { return grid[a].result.won() > grid[b].result.won(); });
      // Small batches allow an early stop between them: with 8 jobs, 100 touching shots go as 32,
      // 32, 32 and 4, and the rest is dropped once a batch shows a change.
      const size_t batch = static_cast<size_t>(jobs) * 4;
      for (size_t at = 0; at < touched.size() && !o.matters; at += batch) {
        std::vector<PlayRequest> again;
        const size_t end = std::min(touched.size(), at + batch);
        for (size_t i = at; i < end; ++i) again.push_back(RequestFor(without.level, grid[touched[i]].shot));
        auto replayed = PlayAll(again, jobs);
        for (size_t i = 0; i < replayed.size(); ++i) {
          ++o.replayed;
          const PlayResult& before = grid[touched[at + i]].result;
          // Only a change between win and loss counts, not one in bounces or perfection. A replay
          // that failed proves nothing and is passed over, though it is included in `replayed`.
          if (replayed[i].error.empty() && replayed[i].won() != before.won()) {
            o.matters = true;
            o.example = grid[touched[at + i]].shot;
            o.exampleWonWith = before.won();
            break;
          }
        }
      }
    }
    f.obstacles.push_back(o);
  }
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Moved out last, since the obstacle loop reads the grid until its end.
  if (playedGrid) *playedGrid = std::move(grid);
  return f;
}

std::string FiguresText(const LevelFigures& f) {
  char line[512];
  std::string out;
  // Each piece is formatted into the shared 512-byte line, and snprintf cuts off what does not
  // fit.
  auto add = [&](const char* fmt, auto... args) {
    std::snprintf(line, sizeof line, fmt, args...);
    out += line;
  };
  add("%s: %d shots in the window of %d (%d directions x %d strengths x %d moments), %.1f s on %d "
      "processes\n",
      f.level.c_str(), f.counted, f.plays, f.directions, f.strengthCount, f.momentCount, f.seconds, f.jobs);
  add("  win share %.2f %% (%d shots), perfect %.2f %% (%d shots)\n", 100 * f.winShare, f.wins,
      100 * f.perfectShare, f.perfects);
  // An empty shot means that Measure found no winning cell, so the window and bounce figures were
  // not filled in.
  if (f.shot.empty()) {
    add("  no shot wins\n");
  } else {
    add("  widest winning window %g deg: aim %g to %g deg at strength %g, moment %g s\n", f.window,
        f.windowFrom, f.windowTo, f.windowStrength, f.windowMoment);
    add("  bounces of the winning shots: none %d, one %d, two or more %d (fewest %d)\n", f.winsByBounces[0],
        f.winsByBounces[1], f.winsByBounces[2], f.fewestBounces);
    add("  most robust shot %s (aim %g deg, strength %g, moment %g s, %d bounces)\n", f.shot.c_str(),
        f.shotAngle, f.shotStrength, f.shotMoment, f.shotBounces);
  }
  add("  perfect shot: %s\n", f.perfectShot.empty() ? "none" : f.perfectShot.c_str());
  for (const ObstacleFigure& o : f.obstacles) {
    // Obstacles are stored from 0 and printed from 1. The example is worded for the level without
    // the obstacle: a shot that won with it "loses" there.
    add("  obstacle %d %s at %s: ", o.index + 1, o.name.c_str(), PlaceText(o.place).c_str());
    if (o.touchedBy == 0)
      add("touched by no shot\n");
    else if (o.matters)
      add("matters (touched by %d shots; %s %s without it)\n", o.touchedBy, o.example.c_str(),
          o.exampleWonWith ? "loses" : "wins");
    else
      add("touched by %d shots, %d played again without it, no outcome changes\n", o.touchedBy, o.replayed);
  }
  if (f.strengthMismatches > 0)
    add("  warning: %d shots launched at another strength than the grid's (the game measures drags "
        "otherwise)\n",
        f.strengthMismatches);
  if (f.errors > 0) add("  %d plays failed; the first: %s\n", f.errors, f.firstError.c_str());
  return out;
}

}  // namespace cf
