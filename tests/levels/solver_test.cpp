// The level solver on small levels whose winning shots are known by how they are built, its plays
// against the game's own, and its figures on grids laid out by hand.
//
// The solver forks a process per play, so these tests never build an engine in their own process.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/json_helper.h"
#include "tests/game/temp_dir.h"
#include "tools/generate.h"
#include "tools/level_faults.h"
#include "tools/pictures.h"
#include "tools/play_pool.h"
#include "tools/solutions_store.h"
#include "tools/solver.h"
#include "tools/verify.h"

namespace cf {
namespace {

MapData Record(int type, const std::string& name, Vec3 pos) {
  MapData r;
  r.Type = type;
  r.name = name;
  r.Pos = pos;
  r.Rot = IdentityRotation();
  r.StartGlowPower = 0.2f;
  r.StartGlowStrength = 0.5f;
  return r;
}

struct FixtureLevel {
  TempDir dir;
  LevelUnderTest level;
  explicit FixtureLevel(const std::vector<MapData>& records) {
    const std::string path = (dir.path / "Fixture.json").string();
    std::ofstream(path) << JsonHelper::ToJson(records);
    std::string why;
    level = *LevelFromFile(path, CHAINFALL_RESOURCES_DIR, &why);
  }
};

// A short row of dominos straight up the field from the ball, facing it.
std::vector<MapData> RowAhead() {
  std::vector<MapData> r;
  for (int i = 0; i < 3; ++i) r.push_back(Record(0, "DominoCommon000", {0, 1.1f, 0.7f * i}));
  return r;
}

// One domino behind the middle of a bar 4 m wide: no straight line from the ball reaches it, a
// shot off a side fence past the end of the bar does.
std::vector<MapData> DominoBehindAWall() {
  return {Record(0, "DominoCommon000", {0, 1.1f, 5}), Record(100, "Bar_Long", {0, 0.8f, 0})};
}

// Strong shots: a slow ball stops on the first domino and may topple it without the chain.
SolveSettings SmallGrid() {
  SolveSettings s;
  s.strengths = {0.8, 0.9, 1.0};
  s.progress = false;
  return s;
}

TEST(LevelSolver, ADominoStraightAheadIsWonByTheMiddleDirections) {
  FixtureLevel fixture(RowAhead());
  std::string why;
  std::vector<GridShot> grid;
  LevelFigures f = Solve(fixture.level, SmallGrid(), &why, &grid);
  ASSERT_TRUE(why.empty()) << why;
  EXPECT_EQ(f.errors, 0) << f.firstError;
  EXPECT_EQ(f.strengthMismatches, 0);
  EXPECT_EQ(f.directions, 180);
  int middle = 0;
  for (const GridShot& g : grid) {
    if (!g.counted) continue;
    // The row is 0.6 m wide and 7.8 m ahead: within 2 degrees the ball meets the first domino's
    // face (a glancing blow further out may topple it aside, past the second).
    if (std::abs(g.angle) <= 2) {
      ++middle;
      EXPECT_TRUE(g.result.won()) << g.shot << ": " << g.result.summary;
      EXPECT_EQ(g.result.bounces, 0) << g.shot;
    }
    // Square to a side fence the ball only bounces between the two.
    if (std::abs(std::abs(g.angle) - 90) < 0.01) {
      EXPECT_FALSE(g.result.won()) << g.shot << ": " << g.result.summary;
    }
  }
  EXPECT_EQ(middle, 3 * 3);
  EXPECT_GE(f.window, 4);
  EXPECT_EQ(f.fewestBounces, 0);
  EXPECT_GT(f.winShare, 0);
  EXPECT_LT(f.winShare, 0.5);
  EXPECT_FALSE(f.shot.empty());
  EXPECT_EQ(f.perfectShot.empty(), f.shot.empty()) << "nothing to pick up: every win is perfect";
}

TEST(LevelSolver, ADominoBehindAWallIsWonOnlyByBankShots) {
  FixtureLevel fixture(DominoBehindAWall());
  std::string why;
  std::vector<GridShot> grid;
  LevelFigures f = Solve(fixture.level, SmallGrid(), &why, &grid);
  ASSERT_TRUE(why.empty()) << why;
  EXPECT_EQ(f.errors, 0) << f.firstError;
  ASSERT_GT(f.wins, 0);
  EXPECT_GE(f.fewestBounces, 1);
  EXPECT_EQ(f.winsByBounces[0], 0);
  for (const GridShot& g : grid)
    if (g.counted && std::abs(g.angle) <= 10) {
      EXPECT_FALSE(g.result.won()) << g.shot;
    }
  ASSERT_EQ(f.obstacles.size(), 1u);
  EXPECT_EQ(f.obstacles[0].name, "Bar_Long");
  EXPECT_GT(f.obstacles[0].touchedBy, 0);
  EXPECT_TRUE(f.obstacles[0].matters) << "without the wall the straight shots win";
  EXPECT_GE(f.shotBounces, 1);
}

// What the tool's plays report is what the game prints for the same shot, frame for frame.
TEST(LevelSolver, ItsPlaysAreTheGamesPlays) {
  FixtureLevel wall(DominoBehindAWall());
  struct Case {
    int level;
    std::string file;
    std::string shot;
  };
  const std::vector<Case> cases{
      {1, "", "0,-150"},
      {1, "", "0,120"},
      {1, "", "40,-90"},
      {0, wall.level.file, "0,-150"},
      {0, wall.level.file, "-70,-100"},
      {0, wall.level.file, "60,-30"},
  };
  std::vector<PlayRequest> requests;
  for (const Case& c : cases) {
    PlayRequest r;
    r.level = c.level;
    r.levelFile = c.file;
    r.shot = c.shot;
    r.resources = CHAINFALL_RESOURCES_DIR;
    requests.push_back(r);
  }
  const auto results = PlayAll(requests, DefaultJobs());
  for (size_t i = 0; i < cases.size(); ++i) {
    TempDir data;
    std::vector<std::string> argv{CHAINFALL_GAME_BINARY, "--headless",           "--shot",
                                  cases[i].shot,         "--data-dir",           data.path.string(),
                                  "--resources",         CHAINFALL_RESOURCES_DIR};
    if (cases[i].file.empty())
      argv.insert(argv.end(), {"--level", std::to_string(cases[i].level)});
    else
      argv.insert(argv.end(), {"--level-file", cases[i].file});
    ProgramRun game = RunProgram(argv);
    ASSERT_EQ(game.status, 0);
    EXPECT_EQ(game.output, "chainfall: " + results[i].summary + "\n") << cases[i].shot;
    EXPECT_TRUE(results[i].error.empty()) << results[i].error;
  }
}

// ---- The figures of a grid ------------------------------------------------------------------------

// A grid of `directions` angles, one strength and one moment, won where `wins` says.
std::vector<GridShot> Row(const std::string& wins, int bounces = 0) {
  std::vector<GridShot> grid;
  for (size_t a = 0; a < wins.size(); ++a) {
    GridShot g;
    g.angleIndex = static_cast<int>(a);
    g.angle = -180 + 360.0 * a / wins.size();
    g.strength = 1;
    g.shot = "shot" + std::to_string(a);
    g.counted = wins[a] != 'x';
    g.result.outcome = wins[a] == 'W' ? "complete" : "game over";
    g.result.bounces = bounces;
    grid.push_back(g);
  }
  return grid;
}

TEST(LevelSolverFigures, TheWidestWindowRunsAcrossNeighboursAndRoundTheBack) {
  struct Case {
    const char* wins;  // W won, . lost, x outside the window
    double window;     // degrees, from the first to the last angle of the widest run
    const char* shot;  // its middle
    double winShare;
  };
  // 12 directions: 30 degrees apart.
  const Case cases[] = {
      {"............", 0, "", 0},
      {".....W......", 0, "shot5", 1.0 / 12},
      {"..WWW...WW..", 60, "shot3", 5.0 / 12},
      {"WW........WW", 90, "shot11", 4.0 / 12},  // the run wraps from the last angle to the first
      {"WWWWWWWWWWWW", 360, "shot6", 1},         // all round: straight up the field
      {"xxWWW.......", 60, "shot3", 3.0 / 10},   // shots outside the window are not counted
  };
  for (const Case& c : cases) {
    SolveSettings s;
    s.angleStep = 30;
    s.strengths = {1};
    LevelFigures f = Measure(Row(c.wins), s, 12, 1);
    EXPECT_DOUBLE_EQ(f.window, c.window) << c.wins;
    EXPECT_EQ(f.shot, c.shot) << c.wins;
    EXPECT_DOUBLE_EQ(f.winShare, c.winShare) << c.wins;
  }
}

TEST(LevelSolverFigures, BouncesAndPerfectShotsAreCountedOverTheWins) {
  std::vector<GridShot> grid = Row("WWW.WW......");
  grid[0].result.bounces = 2;
  grid[1].result.bounces = 1;
  grid[4].result.bounces = 1;
  grid[5].result.bounces = 3;
  // Two of the wins miss the level's one dia.
  for (GridShot& g : grid) g.result.diaInLevel = 1, g.result.dia = 1;
  grid[2].result.dia = 0;
  grid[5].result.dia = 0;
  SolveSettings s;
  s.angleStep = 30;
  s.strengths = {1};
  LevelFigures f = Measure(grid, s, 12, 1);
  EXPECT_EQ(f.fewestBounces, 0);
  EXPECT_EQ(f.winsByBounces[0], 1);
  EXPECT_EQ(f.winsByBounces[1], 2);
  EXPECT_EQ(f.winsByBounces[2], 2);
  EXPECT_EQ(f.perfects, 3);
  // The widest perfect run is the first two angles; the widest winning run the first three.
  EXPECT_EQ(f.perfectShot, "shot0");
  EXPECT_EQ(f.shot, "shot1");
}

// ---- The generator and the pictures ---------------------------------------------------------------

GenerateSettings SmallGenerate(const std::string& out) {
  GenerateSettings s;
  s.idea = "row";
  s.seed = 5;
  s.tries = 6;
  s.name = "Generated";
  s.out = out;
  s.resources = CHAINFALL_RESOURCES_DIR;
  s.minShare = 0.001;
  s.minWindow = 0;
  s.dia = 1;
  s.ticket = true;
  s.screen.angleStep = 8;
  s.screen.strengths = {0.8, 1.0};
  s.full.angleStep = 4;
  s.full.strengths = {0.8, 0.9, 1.0};
  s.full.progress = false;
  s.progress = false;
  return s;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LevelGenerator, TheSameSeedGivesTheSameFileAndItPassesTheCheck) {
  TempDir first, second;
  GenerateReport a = Generate(SmallGenerate(first.path.string()));
  GenerateReport b = Generate(SmallGenerate(second.path.string()));
  ASSERT_TRUE(a.written) << (a.rejected.empty() ? "" : a.rejected.back());
  ASSERT_TRUE(b.written);
  EXPECT_EQ(a.candidateSeed, b.candidateSeed);
  const std::string text = ReadAll(a.file);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text, ReadAll(b.file));
  // Written through the authoring tool: every record carries all thirty keys.
  EXPECT_NE(text.find("\"FrameOffEnding\""), std::string::npos);
  EXPECT_NE(text.find("\"Type\":400"), std::string::npos) << "the ticket along the winning flight";
  // The check as `chainfall-levels check` runs it, in a process of its own.
  const std::string faults = RunInChild([&] {
    CheckedLevel checked = CheckLevel(CHAINFALL_RESOURCES_DIR, 1, a.file);
    std::string all = "dominos " + std::to_string(checked.built.dominos);
    for (auto& f : checked.faults) all += "\n" + f;
    return all;
  });
  EXPECT_EQ(faults.rfind("dominos ", 0), 0u);
  EXPECT_EQ(faults.find('\n'), std::string::npos) << faults;
  EXPECT_NE(faults, "dominos 0");
  EXPECT_TRUE(a.figures.wins > 0 && !a.figures.perfectShot.empty());
  // Another seed draws another level.
  GenerateSettings other = SmallGenerate(second.path.string());
  other.seed = 6;
  GenerateReport c = Generate(other);
  ASSERT_TRUE(c.written);
  EXPECT_NE(ReadAll(c.file), text);
}

// Pixels of the flight's colour in a picture.
int FlightPixels(const std::string& png) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return -1;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (r > 200 && g < 120 && b > 150) ++n;
    }
  cairo_surface_destroy(s);
  return n;
}

TEST(LevelPictures, TheFieldIsDrawnWithTheShotsFlight) {
  FixtureLevel fixture(RowAhead());
  PlayRequest r;
  r.levelFile = fixture.level.file;
  r.resources = CHAINFALL_RESOURCES_DIR;
  r.shot = "0,-110";
  r.recordFlight = true;
  const PlayResult played = PlayAll({r}, 1).front();
  ASSERT_TRUE(played.won()) << played.summary;
  ASSERT_GT(played.flight.size(), 10u);
  // The flight runs from the ball's start up the field to the first domino, where it stops.
  float furthest = -9;
  for (const Vec3& p : played.flight) furthest = std::max(furthest, p.z);
  EXPECT_NEAR(played.flight.front().z, -7.8f, 0.3f);
  EXPECT_GT(furthest, -1.0f);
  EXPECT_LT(furthest, 0.3f);

  LevelPicture picture;
  picture.records = fixture.level.records;
  picture.title = "fixture";
  const std::string without = (fixture.dir.path / "without.png").string();
  const std::string with = (fixture.dir.path / "with.png").string();
  std::string why;
  ASSERT_TRUE(DrawLevel(picture, without, &why)) << why;
  picture.flight = played.flight;
  ASSERT_TRUE(DrawLevel(picture, with, &why)) << why;
  EXPECT_EQ(FlightPixels(without), 0);
  EXPECT_GT(FlightPixels(with), 7 * 40 * 2) << "a line of 3 px over some 7 m at 40 px a metre";
  EXPECT_FALSE(DrawLevel(picture, (fixture.dir.path / "no-such-folder" / "x.png").string(), &why));
}

// ---- The solutions file ---------------------------------------------------------------------------

TEST(LevelSolutions, StoringKeepsTheOtherEntriesAndOrderingMovesFilesWithTheirSolutions) {
  TempDir res;
  std::filesystem::create_directories(res.path / "Data");
  const std::string file = (res.path / "Data" / "solutions.json").string();
  std::ofstream(file) << "[{\"level\": 2, \"shot\": \"0,-100\", \"note\": \"kept\"}]\n";
  // Levels 1 to 3, each file telling which it was by its domino's place.
  for (int n = 1; n <= 3; ++n)
    std::ofstream(res.path / "Data" / ("Level_" + std::to_string(n) + ".json"))
        << JsonHelper::ToJson(std::vector<MapData>{Record(0, "DominoCommon000", {0, 1.1f, float(n)})});
  const double shares[] = {0.02, 0.05, 0.03};
  std::string why;
  for (int n = 1; n <= 3; ++n) {
    LevelFigures f;
    f.shot = "1," + std::to_string(-100 - n);
    f.winShare = shares[n - 1];
    f.window = 4;
    f.fewestBounces = 0;
    ASSERT_TRUE(StoreSolution(file, n, f, &why)) << why;
  }
  auto stored = ReadSolutions(file, &why);
  ASSERT_TRUE(stored) << why;
  ASSERT_EQ(stored->size(), 3u);
  EXPECT_EQ(SolutionFor(*stored, 2)->shot, "1,-102") << "the new shot replaces the old";
  EXPECT_NE(ReadAll(file).find("\"note\":\"kept\""), std::string::npos)
      << "a key the tool does not write stays";

  // Easiest first: old level 2 (5 %) becomes 1, old 3 (3 %) becomes 2, old 1 (2 %) becomes 3.
  ASSERT_TRUE(OrderByWinShare(res.path.string(), file, 1, 3, false, &why)) << why;
  stored = ReadSolutions(file, &why);
  ASSERT_TRUE(stored);
  const int wasLevel[] = {2, 3, 1};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(SolutionFor(*stored, n)->shot, "1," + std::to_string(-100 - wasLevel[n - 1]));
    auto level = LevelFromFile((res.path / "Data" / ("Level_" + std::to_string(n) + ".json")).string(),
                               res.path.string(), &why);
    ASSERT_TRUE(level);
    EXPECT_FLOAT_EQ(level->records.front().Pos.z, float(wasLevel[n - 1]));
  }
  // A level without a file or a measured share cannot be ordered: nothing moves.
  EXPECT_FALSE(OrderByWinShare(res.path.string(), file, 1, 4, false, &why));
  EXPECT_EQ(SolutionFor(*ReadSolutions(file, &why), 1)->shot, "1,-102");
}

}  // namespace
}  // namespace cf
