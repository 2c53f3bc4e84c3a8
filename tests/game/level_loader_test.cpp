// The level loader: what a level file builds, and what damaged level data does.
#include <gtest/gtest.h>

#include "engine/physics/constant_force.h"
#include "engine/ui/graphics.h"
#include "playfield/basic_obstacle_control.h"
#include "playfield/domino_control.h"
#include "tests/game/game_world.h"

namespace cf {
namespace {

using namespace testing_support;
using Access = GameManagerTestAccess;

// A world whose controller has started on an empty level 1, ready to build other levels.
struct LevelLoader : ::testing::Test {
  // Level 1 has to be on disk before Start, because the controller begins on it. Clearing the log
  // and the list of builds afterwards means that the counts in each test cover that test's own
  // loads and not this first one.
  LevelLoader() {
    world.WriteLevel(1, {});
    world.Start();
    world.engine->log().Clear();
    world.built.clear();
  }
  // Sets the level number before Init and the load, since the number shown to the player and the
  // choice of a cycled file both depend on it. The name passed on is the level's own, even when
  // another file ends up being read.
  void Build(int level) {
    GameManager& g = world.game();
    g.saveLevel = level;
    g.Init();
    Access::Load(g, "Level_" + std::to_string(level));
  }
  GameManager& g() { return world.game(); }
  // Although declared last, the world is constructed before the constructor body above runs, so
  // the body can write files into it straight away.
  GameWorld world{false};
};

// Both ends of the ranges go through a real build here. Of the seven pickups, 200, 300 and 399
// become dia, 400 and 499 become tickets, and 500 and 1000 build nothing, which makes three and
// two.
TEST_F(LevelLoader, TypeRangesDecideWhatIsBuilt) {
  std::vector<MapData> records;
  for (int i = 0; i < 3; ++i) records.push_back(Domino({0, 1.1f, 0.7f * i}));
  records[0].Type = -1;
  records[1].Type = 0;
  records[2].Type = 99;
  for (int type : {100, 199}) {
    // Dividing the type by 50 spreads the obstacles along z: type 100 stands at 2 and type 199 at
    // 3.98. The pickups below use the same trick with 100, so no two of them share a place.
    records.push_back(Obstacle("Block_Small", {3, 0.9f, type / 50.0f}));
    // The helper gives the record a type of its own, so the wanted one is set after the record is
    // in the list.
    records.back().Type = type;
  }
  for (int type : {200, 300, 399, 400, 499, 500, 1000})
    records.push_back(Pickup(type, {-3, 1, type / 100.0f}));
  world.WriteLevel(2, records);
  Build(2);
  EXPECT_EQ(g().dominoObject.size(), 3u);
  EXPECT_EQ(g()._obstacleObject().size(), 2u);
  EXPECT_EQ(g()._diaObject().size(), 3u);
  EXPECT_EQ(g()._ticketObject().size(), 2u);
  // One build gives one report, and its four counts must agree with the lists of the manager
  // checked above.
  ASSERT_EQ(world.built.size(), 1u);
  EXPECT_EQ(world.built[0].dominos, 3);
  EXPECT_EQ(world.built[0].obstacles, 2);
  EXPECT_EQ(world.built[0].dia, 3);
  EXPECT_EQ(world.built[0].tickets, 2);
  // Ignored types are not faults: the records of type 500 and 1000 leave no line in the log.
  EXPECT_TRUE(world.engine->log().Lines().empty());
}

// The counts for finishing the level come from the dominos alone. Fourteen records are loaded, but
// the completion count and the count of dominos still to fall are both 10, since dia and tickets
// are no part of the goal.
TEST_F(LevelLoader, TenDominosThreeDiaOneTicket) {
  auto records = DominoRow(10);
  for (int i = 0; i < 3; ++i) records.push_back(Pickup(300, {-2.0f + 2 * i, 1, 4}));
  records.push_back(Pickup(400, {0, 1, 6}));
  world.WriteLevel(3, records);
  Build(3);
  EXPECT_EQ(Access::gameCompleteCount(g()), 10);
  EXPECT_EQ(g().dominoDestroyCount, 10);
  EXPECT_EQ(Access::playDiaCount(g()), 3);
  EXPECT_EQ(g()._ticketObject().size(), 1u);
}

// The kinds are interleaved on purpose, so a record's index in the file differs from its index in
// its own list: the second domino is record 4 but entry 1. Code that used one index for the other
// would leave objects inactive or reach past a list.
TEST_F(LevelLoader, RecordsNotGroupedByKindBuildAndActivateEverything) {
  std::vector<MapData> records{Pickup(300, {1, 1, 1}),    Domino({0, 1.1f, 0}, 3),
                               Pickup(400, {2, 1, 2}),    Obstacle("Bar_Short", {0, 0.8f, 3}),
                               Domino({0, 1.1f, -1}, 11), Pickup(300, {-1, 1, 1})};
  world.WriteLevel(4, records);
  Build(4);
  ASSERT_EQ(g().dominoObject.size(), 2u);
  EXPECT_EQ(world.Active(g().dominoObject), 2);
  EXPECT_EQ(g().dominoObject[0]->name, "DominoCommon003");
  EXPECT_EQ(g().dominoObject[1]->name, "DominoCommon011");
  EXPECT_EQ(world.Active(g()._diaObject()), 2);
  EXPECT_EQ(world.Active(g()._ticketObject()), 1);
  EXPECT_EQ(world.Active(g()._obstacleObject()), 1);
  // Within a kind the file order is kept, so entry i of the saved places belongs to entry i of the
  // object list.
  EXPECT_EQ(g().tempDiaPos, (std::vector<Vec3>{{1, 1, 1}, {-1, 1, 1}}));
  // The first child is checked by its own flag, because an active parent says nothing about a
  // child that was switched off.
  for (auto& d : g()._diaObject()) EXPECT_TRUE(d->GetChild(0)->activeSelf());
}

// Record fields and component fields carry different names, so this is the place to see which
// feeds which: Time becomes colorChangeTime, moveType becomes sideMove and moveType2 becomes
// rotate. Values are distinct where a mix-up is likely, such as red for the start colour and blue
// for the end colour.
TEST_F(LevelLoader, ObjectsGetTheirPlaceAndSettingsBeforeTheyWake) {
  MapData d = Domino({1.5f, 1.1f, 2}, 7);
  d.Rot = QuatXYZW(0, 0.70710677f, 0, 0.70710677f);
  d.CenterColorChangeEnable = true;
  d.Color = {1, 0, 0, 1};
  d.ChangeColor = {0, 0, 1, 1};
  d.Time = 0.8f;
  d.FGlowEndTexColor = {0.5f, 0.5f, 0, 1};
  d.EndGlowStrength = 4;
  d.ObjectChangeEnable = true;
  MapData o = Obstacle("Bar_Long", {-1, 0.8f, 5});
  o.moveType = true;
  o.target = {2, 0, 0};
  o.speed = 1.5f;
  o.stopTime = 0.5f;
  o.moveType2 = true;
  o.RotateAngle = {0, 45, 0};
  world.WriteLevel(5, {d, o});
  Build(5);
  Object* domino = g().dominoObject.at(0).Get();
  EXPECT_EQ(domino->transform().position(), d.Pos);
  // For unit quaternions the dot product is 1 when they are equal. This allows for rounding in the
  // transform, while the position is compared exactly.
  EXPECT_NEAR(glm::dot(domino->transform().rotation(), d.Rot), 1.0f, 1e-5f);
  EXPECT_EQ(domino->GetComponent<ConstantForce>()->force, Vec3(0));
  auto* dc = domino->GetComponent<DominoControl>();
  EXPECT_EQ(dc->dominoName, "DominoCommon007");
  EXPECT_TRUE(dc->centerColorChangeEnable);
  EXPECT_EQ(dc->startColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(dc->endColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(dc->colorChangeTime, 0.8f);
  EXPECT_EQ(dc->fGlowEndTexColor, (Color{0.5f, 0.5f, 0, 1}));
  EXPECT_EQ(dc->endGlowStrength, 4);
  EXPECT_TRUE(dc->objChangeEnable);
  EXPECT_TRUE(domino->activeInHierarchy());
  Object* obstacle = g()._obstacleObject().at(0).Get();
  auto* oc = obstacle->GetComponent<BasicObstacleControl>();
  EXPECT_EQ(oc->obstacleName, "Bar_Long");
  EXPECT_TRUE(oc->sideMove);
  EXPECT_TRUE(oc->rotate);
  EXPECT_EQ(oc->target, Vec3(2, 0, 0));
  EXPECT_EQ(oc->speed, 1.5f);
  EXPECT_EQ(oc->stopTime, 0.5f);
  EXPECT_EQ(oc->rotateAngle, Vec3(0, 45, 0));
  EXPECT_EQ(obstacle->transform().position(), o.Pos);
  // The place is also stored apart from the object, which lets an obstacle that moves be put back
  // or saved where the level had it.
  EXPECT_EQ(g().tempObstaclePos, std::vector<Vec3>{o.Pos});
}

// A second load must replace the first and not add to it. The lists of places and rotations run
// parallel to the object lists, so one that was not emptied would pair objects with stale entries.
TEST_F(LevelLoader, LoadingTheSameLevelTwiceKeepsOneEntryPerObject) {
  auto records = DominoRow(3);
  records.push_back(Obstacle("Cylinder_Small", {2, 0.9f, 0}));
  records.push_back(Obstacle("Wall_Wide", {0, 0.9f, 7}));
  records.push_back(Pickup(300, {1, 1, 1}));
  records.push_back(Pickup(400, {-1, 1, 1}));
  world.WriteLevel(6, records);
  Build(6);
  Build(6);
  EXPECT_EQ(g().dominoObject.size(), 3u);
  EXPECT_EQ(g()._obstacleObject().size(), 2u);
  EXPECT_EQ(g().tempObstaclePos.size(), 2u);
  EXPECT_EQ(g().tempObstacleRot.size(), 2u);
  EXPECT_EQ(g().tempDiaPos.size(), 1u);
  EXPECT_EQ(g().tempDiaRot.size(), 1u);
  EXPECT_EQ(g().tempTicketPos.size(), 1u);
  EXPECT_EQ(g().tempTicketRot.size(), 1u);
  world.Frame();
  // The manager's lists alone could hide leftovers of the first load. Searching the engine by tag
  // after a frame shows that the old objects are really gone.
  EXPECT_EQ(world.engine->FindAllWithTag("Domino").size(), 3u);
  EXPECT_EQ(world.engine->FindAllWithTag("Obstacle").size(), 2u);
  EXPECT_EQ(world.engine->FindAllWithTag("Dia").size(), 1u);
}

// The record's name picks the template for dominos and obstacles, but a dia is built the same
// whatever its record says. Both objects therefore end up with one common name.
TEST_F(LevelLoader, DiaNamesMakeNoDifference) {
  MapData a = Pickup(300, {1, 1, 1}), b = Pickup(300, {2, 1, 1});
  a.name = "Dia_000";
  b.name = "Something_Else";
  world.WriteLevel(7, {a, b});
  Build(7);
  ASSERT_EQ(g()._diaObject().size(), 2u);
  EXPECT_EQ(g()._diaObject()[0]->name, g()._diaObject()[1]->name);
  EXPECT_EQ(g()._diaObject()[0]->tag, "Dia");
}

// Each file has its own number of dominos, so the count alone reveals which one was read. The
// report and the label keep the number being played: level 198 reads "Level_2" but shows "LEVEL
// 198".
TEST_F(LevelLoader, PastLevelHundredTheCycleChoosesTheFile) {
  world.WriteLevel(4, DominoRow(4));
  world.WriteLevel(2, DominoRow(2));
  world.WriteLevel(100, DominoRow(1));
  struct Case {
    int level;
    const char* file;
    size_t dominos;
  } cases[] = {{101, "Level_4", 4}, {198, "Level_2", 2}, {197, "Level_100", 1}, {200, "Level_4", 4}};
  for (auto& c : cases) {
    // Build reports pile up across loads, so the list is emptied first and entry 0 belongs to this
    // case.
    world.built.clear();
    Build(c.level);
    ASSERT_EQ(world.built.size(), 1u);
    EXPECT_EQ(world.built[0].file, c.file) << c.level;
    EXPECT_EQ(world.built[0].level, c.level);
    EXPECT_EQ(g().dominoObject.size(), c.dominos) << c.level;
    EXPECT_EQ(g().LevelText->text, "LEVEL " + std::to_string(c.level));
  }
  EXPECT_TRUE(world.engine->log().Lines().empty());
}

// Damaged level data: the game builds what it can and writes one line per fault.
struct DamagedCase {
  const char* what;
  std::string text;  // empty: no file at all
  // Objects expected in spite of the damage. They show whether the fault cost a field, a record or
  // the whole level.
  size_t dominos, obstacles;
  std::vector<std::string> lines;
};

// Every line names the file it concerns, and a fault in the text as a whole adds that the level is
// built empty. In the deeply nested case that includes the first record, which is good in itself:
// the depth bound refuses the text before any record is taken. An unknown name, by contrast, skips
// just its own record, so the good domino between two bad ones is still built.
TEST_F(LevelLoader, DamagedDataBuildsWhatItCanWithOneLinePerFault) {
  auto good = JsonHelper::ToJson(DominoRow(2));
  DamagedCase cases[] = {
      {"no file",
       "",
       0,
       0,
       {"Level 9: there is no level file \"Data/Level_9\"; the level is built empty"}},
      {"not a level file",
       "Hello, level designer!",
       0,
       0,
       {"Level file \"Level_9\": the text is not JSON; the level is built empty"}},
      {"no items",
       R"({"records":[]})",
       0,
       0,
       {"Level file \"Level_9\": the text has no \"items\" array; the level is built empty"}},
      {"unknown domino",
       R"({"items":[{"Type":0,"name":"DominoCommon012"},{"Type":0,"name":"DominoCommon001","Pos":{"x":0,"y":1.1,"z":0}},{"Type":5,"name":"Domino"}]})",
       1,
       0,
       {"Level file \"Level_9\": domino \"DominoCommon012\" is not one of the twelve domino templates; "
        "skipped",
        "Level file \"Level_9\": domino \"Domino\" is not one of the twelve domino templates; skipped"}},
      {"unknown obstacle",
       R"({"items":[{"Type":100,"name":"Bar_Short"},{"Type":150,"name":"../Domino/DominoCommon000"}]})",
       0,
       1,
       {"Level file \"Level_9\": obstacle \"../Domino/DominoCommon000\" has no template under \"Obstacle/\"; "
        "skipped"}},
      {"wrong value types",
       R"({"items":[{"Type":"domino","name":"DominoCommon000"},{"Type":0,"name":"DominoCommon000","Pos":"here","Time":true}]})",
       1,
       0,
       {"Level file \"Level_9\": record 0: \"Type\" should be a whole number, not \"domino\"; the record is "
        "skipped",
        "Level file \"Level_9\": record 1: \"Pos\" should be a 3D vector {x, y, z}, not \"here\"",
        "Level file \"Level_9\": record 1: \"Time\" should be a number, not true"}},
      {"a value nested fifty thousand deep",
       R"({"items":[{"Type":0,"name":"DominoCommon000"},{"Type":)" + std::string(50000, '[') +
           std::string(50000, ']') + "}]}",
       0,
       0,
       {"Level file \"Level_9\": the text nests deeper than 32 levels; the level is built empty"}},
      {"a coordinate beyond the float range",
       R"({"items":[{"Type":0,"name":"DominoCommon000","Pos":{"x":0,"y":1.1,"z":1e39}}]})",
       1,
       0,
       {"Level file \"Level_9\": record 0: \"Pos\" should be a 3D vector {x, y, z}, but its \"z\" is "
        "1e+39, beyond the float range"}},
  };
  for (auto& c : cases) {
    // The file of the previous case is removed first, otherwise the case without a file would read
    // it. An absent file is no error here.
    std::filesystem::remove(world.dir.path / "Data" / "Level_9.json");
    if (!c.text.empty()) world.WriteText(9, c.text);
    world.engine->log().Clear();
    Build(9);
    EXPECT_EQ(g().dominoObject.size(), c.dominos) << c.what;
    EXPECT_EQ(g()._obstacleObject().size(), c.obstacles) << c.what;
    std::vector<std::string> lines;
    // The lines are copied before the next build, so they hold what level 9 caused and nothing
    // from level 10.
    for (auto& l : world.engine->log().Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines) << c.what;
    // And the game goes on: the next good level builds as usual.
    world.WriteText(10, good);
    // The good level must give exactly its two dominos, which shows that no object or count of the
    // damaged level carries over.
    Build(10);
    EXPECT_EQ(g().dominoObject.size(), 2u) << c.what;
    world.Frame();
  }
}

// 150 % 99 is 51, so the cycled file is 53. Past level 100 two files are tried, and the line names
// both so that a designer knows which ones would do.
TEST_F(LevelLoader, AMissingLevelAfterHundredNamesBothFiles) {
  Build(150);
  EXPECT_EQ(world.engine->log().Count("Level 150: there is no level file \"Data/Level_150\" (nor "
                                      "\"Data/Level_53\"); the level is built empty"),
            1);
  EXPECT_EQ(g().dominoObject.size(), 0u);
}

}  // namespace
}  // namespace cf
