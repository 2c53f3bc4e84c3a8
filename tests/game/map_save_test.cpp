// The level authoring tool: a scene laid out by hand, and a level the game built, back to a file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/templates.h"
#include "game/map_save.h"
#include "playfield/basic_obstacle_control.h"
#include "playfield/domino_control.h"
#include "tests/game/game_world.h"

namespace cf {
namespace {

using namespace testing_support;

// A file that cannot be opened gives an empty string and no error, so a comparison with the
// expected text is what reveals a missing file.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<MapData> ReadLevel(const std::filesystem::path& file) {
  std::vector<std::string> faults;
  auto records = JsonHelper::FromJson<MapData>(ReadFile(file), &faults);
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns one. A damaged file is reported here, and the caller still gets whatever
  // records could be read.
  EXPECT_TRUE(faults.empty());
  return records;
}

// The position is in world space even with a parent: an object placed at (4, 0.8, 5) under a group
// at (3, 0, 2) has the local position (1, 0.8, 3).
Object* Place(Engine& e, const std::string& path, Vec3 pos, Object* parent = nullptr) {
  return e.Instantiate(e.resources().LoadTemplate(path), pos, IdentityRotation(), parent);
}

struct MapSaveHandLaid : ::testing::Test {
  // The physics module and the templates have to be in the engine before a test calls Place, which
  // loads its objects from those templates.
  MapSaveHandLaid() {
    engine.AddModule<PhysicsWorld>();
    content::RegisterTemplates(engine);
    save = &engine.CreateObject("MapSave").AddComponent<MapSave>();
  }
  TempDir dir;
  // The lambda reads dir.path while the members are being initialised, so dir must stay declared
  // above the engine.
  Engine engine{[this] {
    EngineSetup s;
    s.resourcesRoot = dir.path;
    return s;
  }()};
  // Points into an object that the engine owns, so it must not be deleted here.
  MapSave* save = nullptr;
};

// Objects are placed in mixed order, and the file groups them by kind while keeping the placing
// order within a group, so domino 2 is record 0. Each kind is written with the lowest type of its
// range, except dia, which get 300. Scale is not taken from the scene and stays zero.
TEST_F(MapSaveHandLaid, MapSaveWritesDominosObstaclesDiaTicketsInGroups) {
  std::filesystem::create_directories(dir.path / "Data");
  Place(engine, content::kDiaPath, {1, 1, 1});
  Place(engine, content::DominoPath(2), {0, 1.1f, 0});
  Place(engine, "Obstacle/Block_Large", {2, 0.9f, 3});
  Place(engine, content::DominoPath(5), {0, 1.1f, 1});
  Place(engine, content::kDiaPath, {-1, 1, 1});
  Place(engine, content::DominoPath(11), {0, 1.1f, 2});
  ASSERT_TRUE(save->MapDataSave("Level_Test"));
  auto records = ReadLevel(dir.path / "Data" / "Level_Test.json");
  std::vector<int> types;
  for (auto& r : records) types.push_back(r.Type);
  EXPECT_EQ(types, (std::vector<int>{0, 0, 0, 100, 300, 300}));
  EXPECT_EQ(records[0].name, "DominoCommon002");
  EXPECT_EQ(records[3].name, "Block_Large");
  EXPECT_EQ(records[4].name, "Dia_000");
  EXPECT_EQ(records[3].Scale, Vec3(0));
  EXPECT_EQ(ReadFile(dir.path / "Data" / "Level_Test.json").find('\n'), std::string::npos)
      << "compact, one line";
}

// An empty scene still gives the full wrapper, since a text without an "items" array counts as a
// fault when it is read back.
TEST_F(MapSaveHandLaid, MapSaveOfAnEmptySceneHasNoItems) {
  std::filesystem::create_directories(dir.path / "Data");
  ASSERT_TRUE(save->MapDataSave("Empty"));
  EXPECT_EQ(ReadFile(dir.path / "Data" / "Empty.json"), R"({"items":[]})");
}

// The two kinds are measured differently. The obstacle is written relative to its group, (4, 0.8,
// 5) minus (3, 0, 2), while the ticket under the same group keeps its world place (1, 1, 1) and
// not its local (-2, 1, -1).
TEST_F(MapSaveHandLaid, MapSaveTakesAnObstacleRelativeToItsParent) {
  std::filesystem::create_directories(dir.path / "Data");
  Object& group = engine.CreateObject("Group");
  group.transform().SetPosition({3, 0, 2});
  Place(engine, "Obstacle/Bar_Short", {4, 0.8f, 5}, &group);
  Place(engine, content::kTicketPath, {1, 1, 1}, &group);
  ASSERT_TRUE(save->MapDataSave("Parented"));
  auto records = ReadLevel(dir.path / "Data" / "Parented.json");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Type, 100);
  EXPECT_NEAR(glm::distance(records[0].Pos, Vec3(1, 0.8f, 3)), 0, 1e-6f)
      << "relative to the group at (3, 0, 2)";
  EXPECT_EQ(records[1].Type, 400);
  EXPECT_EQ(records[1].name, "Ticket");
  EXPECT_NEAR(glm::distance(records[1].Pos, Vec3(1, 1, 1)), 0, 1e-6f) << "pickups go by their world place";
}

TEST_F(MapSaveHandLaid, AFailedWriteSaysSoAndPathsCannotClimbOut) {
  // No Data folder: the write fails.
  EXPECT_FALSE(save->MapDataSave("Level_1"));
  EXPECT_EQ(engine.log().Count("MapSave: the level file was not written"), 1);
  // The folder is made before the bad names are tried, so that each refusal is due to the name and
  // not to a missing folder as above.
  std::filesystem::create_directories(dir.path / "Data");
  for (const char* bad : {"../escape", "a/b", "", ".."}) {
    engine.log().Clear();
    EXPECT_FALSE(save->MapDataSave(bad)) << bad;
    EXPECT_EQ(engine.log().Count("is not a plain file name; nothing is written"), 1) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path / "escape.json"));
}

// The records are listed in the order the tool writes its groups (dominos, obstacle, dia, ticket),
// which is what allows the comparison by index further down.
TEST(MapSave, RunMapSaveAfterALoadGivesBackTheRecords) {
  GameWorld world(false);
  std::vector<MapData> records = DominoRow(3);
  records[1].CenterColorChangeEnable = true;
  records[1].Color = {1, 0.5f, 0, 1};
  records[1].ChangeColor = {0, 1, 0.5f, 1};
  records[1].Time = 0.6f;
  records[2].ObjectOnOffEnable = true;
  records[2].FrameOffEnding = true;
  MapData moving = Obstacle("Bar_Short", {1, 0.8f, 2});
  moving.Rot = QuatXYZW(0, 0.38268343f, 0, 0.9238795f);
  moving.moveType = true;
  moving.target = {2, 0, 0};
  moving.speed = 1.0f;
  moving.stopTime = 0.5f;
  records.push_back(moving);
  records.push_back(Pickup(300, {-2, 1, 1}));
  records.push_back(Pickup(300, {2, 1, 4}));
  records.push_back(Pickup(400, {0, 1, 6}));
  world.WriteLevel(1, records);
  world.Start();
  Object& tool = world.engine->CreateObject("MapSave");
  auto& save = tool.AddComponent<MapSave>();
  // Writing to a separate folder leaves the loaded level file alone, so what is read back can come
  // from nowhere but the save.
  save.outputFolder = world.dir.path / "out";
  std::filesystem::create_directories(save.outputFolder);

  // Move the obstacle and take a dia, as a play would: the file keeps the loaded places.
  GameManager& g = world.game();
  g._obstacleObject()[0]->transform().SetPosition({3, 0.8f, 2});
  g._diaObject()[0]->SetActive(false);
  ASSERT_TRUE(save.RunMapSave());
  EXPECT_EQ(save.lastFile(), save.outputFolder / "Level_1.json");
  auto back = ReadLevel(save.lastFile());
  ASSERT_EQ(back.size(), records.size());
  // The tool writes the template's name for pickups and not the one in the loaded record, so the
  // expected names are adjusted before comparing.
  for (auto& r : records) {
    if (r.Type == 300) r.name = "Dia_000";
    if (r.Type == 400) r.name = "Ticket";
  }
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(back[i].Type, records[i].Type) << i;
    EXPECT_EQ(back[i].name, records[i].name) << i;
    EXPECT_NEAR(glm::distance(back[i].Pos, records[i].Pos), 0, 1e-5f) << i;
    // A quaternion and its negative stand for the same rotation, hence the absolute value: a dot
    // product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(back[i].Rot, records[i].Rot)), 1, 1e-5f) << i;
    if (records[i].Type == 0) {
      MapData a = back[i], b = records[i];
      // Place and rotation were compared with a tolerance above. Copying them over lets the exact
      // comparison judge the remaining settings alone.
      a.Pos = b.Pos;
      a.Rot = b.Rot;
      EXPECT_EQ(a, b) << "domino settings " << i;
    }
    if (records[i].Type == 100) {
      // Exact equality includes the place: the file must say x = 1 as loaded, although the
      // obstacle was moved to x = 3 before the save.
      EXPECT_EQ(back[i], records[i]);
    }
  }
}

}  // namespace
}  // namespace cf
