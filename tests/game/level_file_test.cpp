// Level records, the wrapper text and the choice of level file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/json_helper.h"
#include "game/level_file.h"
#include "game/map_data.h"
#include "tests/game/temp_dir.h"

namespace cf {
namespace {

// The table fits level % 99 + 2 for levels above 100: 101 % 99 is 2, which gives file 4, and 198 %
// 99 is 0, which gives file 2. The first pass therefore starts at file 4 and ends at 197 with file
// 100. The next pass runs over the full 99 files, from 198 (file 2) to 296 (file 100). Levels 1 to
// 100 map to themselves.
TEST(LevelFile, CycleOfFileNumbersPastLevelHundred) {
  struct Case {
    int level, file;
  } cases[] = {{1, 1},     {7, 7},   {100, 100}, {101, 4}, {102, 5},
               {197, 100}, {198, 2}, {199, 3},   {200, 4}, {296, 100}};
  for (auto c : cases) EXPECT_EQ(LevelFileNumber(c.level), c.file) << "level " << c.level;
}

// The range 101 to 1999 covers about nineteen passes of the 99-file cycle, so an off-by-one at
// either end of a pass shows up as a 1 or a 101.
TEST(LevelFile, CycleNeverRepeatsLevelOne) {
  for (int level = 101; level < 2000; ++level) {
    int n = LevelFileNumber(level);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 100);
  }
}

class LevelFileChoice : public ::testing::Test {
 protected:
  // Runs after the members are built, so dir.path already exists. Write needs this folder, because
  // an ofstream does not create missing directories and would drop the text without a word.
  void SetUp() override { std::filesystem::create_directories(dir.path / "Data"); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and a
  // Find on the next line reads the whole text.
  void Write(int n, const std::string& text) {
    std::ofstream(dir.path / "Data" / ("Level_" + std::to_string(n) + ".json")) << text;
  }
  // Hands over both the level's own file name and its number: the name is tried first, and the
  // number is what leads to the cycled file when the name has none.
  std::optional<LevelSource> Find(int level) {
    return FindLevelText(resources, "Level_" + std::to_string(level), level);
  }
  // Declaration order matters for these three members: resources is initialised from log and
  // dir.path, so both must be declared above it. Destruction runs the other way, so the folder
  // outlives its reader.
  TempDir dir;
  Log log;
  Resources resources{log, dir.path};
};

// Level 101 would cycle to file 4, which also exists here, so getting "Level_101" proves that the
// level's own file takes precedence. Levels 197, 198 and 200 have no file of their own and fall
// back to 100, 2 and 4.
TEST_F(LevelFileChoice, OwnFileWinsThenTheCycledOne) {
  for (int n : {2, 4, 100}) Write(n, "file " + std::to_string(n));
  Write(101, "file 101");
  struct Case {
    int level;
    const char* file;
  } cases[] = {
      {100, "Level_100"}, {101, "Level_101"}, {197, "Level_100"}, {198, "Level_2"}, {200, "Level_4"}};
  for (auto c : cases) {
    auto found = Find(c.level);
    ASSERT_TRUE(found) << c.level;
    EXPECT_EQ(found->file, c.file) << "level " << c.level;
    // Each file holds "file " and its own number. Dropping the six characters of "Level_" from the
    // reported name leaves that number, so the check ties the returned text to the returned name:
    // "Level_4" must come with "file 4".
    EXPECT_EQ(found->text, "file " + found->file.substr(6));
  }
}

// File 4 exists so that the folder is not empty, yet level 5 must not borrow it: up to level 100
// there is no fallback. Zero and negative levels give an empty result as well. The search stays
// silent, which leaves the wording of a missing-file line to the caller.
TEST_F(LevelFileChoice, NothingForAMissingLevelAndNoLogLine) {
  Write(4, "x");
  EXPECT_FALSE(Find(5));
  EXPECT_FALSE(Find(0));
  EXPECT_FALSE(Find(-3));
  EXPECT_TRUE(log.Lines().empty());
}

// The cases sit on both sides of each boundary. Below 100, negatives included, is a domino, 100 to
// 199 an obstacle, 200 to 399 a dia, 400 to 499 a ticket, and 500 upwards is ignored.
TEST(LevelRecord, TypeRangesGiveTheRecordKinds) {
  struct Case {
    int type;
    RecordKind kind;
  } cases[] = {{-1, RecordKind::Domino},    {0, RecordKind::Domino},     {99, RecordKind::Domino},
               {100, RecordKind::Obstacle}, {199, RecordKind::Obstacle}, {200, RecordKind::Dia},
               {300, RecordKind::Dia},      {399, RecordKind::Dia},      {400, RecordKind::Ticket},
               {499, RecordKind::Ticket},   {500, RecordKind::Ignored},  {100000, RecordKind::Ignored}};
  for (auto c : cases) EXPECT_EQ(KindOf(c.type), c.kind) << c.type;
}

// The rotation is 45 degrees about y (sine and cosine of 22.5 degrees). Many of the numbers, such
// as 0.7 and 3.3, have no exact binary form, so they would expose a writer that loses digits.
MapData SampleDomino() {
  MapData d;
  d.Type = 0;
  d.name = "DominoCommon003";
  d.Pos = {1.25f, 0.5f, -3.1f};
  d.Rot = QuatXYZW(0, 0.38268343f, 0, 0.9238795f);
  d.CenterColorChangeEnable = true;
  d.Color = {1, 0.5f, 0.1f, 1};
  d.ChangeColor = {0.2f, 0.3f, 0.4f, 1};
  d.Time = 0.7f;
  d.FColor = {0.9f, 0.9f, 0.9f, 1};
  d.StartGlowPower = 0.2f;
  d.StartGlowStrength = 0.5f;
  d.EndGlowPower = 1.3f;
  d.EndGlowStrength = 3.3f;
  d.ObjectChangeEnable = true;
  return d;
}

// Keys are compared by position as well as by name, so adding, dropping or moving a field of the
// record means changing this list and the count of 30 too. A default record is enough, since zero
// values are written as well.
TEST(LevelRecord, WritesAllThirtyKeysInOrderCompactly) {
  std::string text = JsonHelper::ToJson(std::vector<MapData>{MapData{}}, false);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // The ordered variant keeps the keys as they stand in the text. The plain nlohmann::json sorts
  // them by name, which would make the order check below meaningless.
  auto doc = nlohmann::ordered_json::parse(text);
  ASSERT_EQ(doc.size(), 1u);
  const char* keys[] = {"Type",
                        "name",
                        "Pos",
                        "Rot",
                        "Scale",
                        "CenterColorChangeEnable",
                        "Color",
                        "ChangeColor",
                        "Time",
                        "FrameColorChangeEnable",
                        "FColor",
                        "FChangeColor",
                        "FTime",
                        "FGlowStartTexColor",
                        "FGlowEndTexColor",
                        "GlowStartTexColor",
                        "GlowEndTexColor",
                        "StartGlowPower",
                        "StartGlowStrength",
                        "EndGlowPower",
                        "EndGlowStrength",
                        "ObjectOnOffEnable",
                        "FrameOffEnding",
                        "ObjectChangeEnable",
                        "moveType",
                        "moveType2",
                        "target",
                        "speed",
                        "stopTime",
                        "RotateAngle"};
  auto& record = doc["items"][0];
  ASSERT_EQ(record.size(), 30u);
  size_t i = 0;
  for (auto it = record.begin(); it != record.end(); ++it, ++i) EXPECT_EQ(it.key(), keys[i]);
  EXPECT_NE(JsonHelper::ToJson(std::vector<MapData>{MapData{}}, true).find('\n'), std::string::npos);
}

// Equality here is exact, with no tolerance: 1.0f / 3.0f has to come back as the very same float.
// The two records together fill both the colour and glow fields of a domino and the movement
// fields of an obstacle.
TEST(LevelRecord, RoundTripGivesBackTheSameFloats) {
  MapData obstacle;
  obstacle.Type = 100;
  obstacle.name = "Bar_Long";
  obstacle.Pos = {0.1f, 1.0f / 3.0f, -7.77f};
  obstacle.Rot = IdentityRotation();
  obstacle.moveType = true;
  obstacle.target = {2.5f, 0, 0};
  obstacle.speed = 1.1f;
  obstacle.stopTime = 0.45f;
  obstacle.RotateAngle = {0, 90, 0};
  std::vector<MapData> records{SampleDomino(), obstacle};
  std::string text = JsonHelper::ToJson(records);
  // Widened to a double, 0.1f would print as 0.10000000149011612. The comma in the pattern pins
  // the end of the number, so that longer form cannot match.
  EXPECT_NE(text.find("\"x\":0.1,"), std::string::npos) << "floats are written in their short form";
  std::vector<std::string> faults;
  auto back = JsonHelper::FromJson<MapData>(text, &faults);
  EXPECT_TRUE(faults.empty());
  EXPECT_EQ(back, records);
  EXPECT_EQ(JsonHelper::ToJson(back, true), JsonHelper::ToJson(records, true));
}

// Absence is not a fault: a vector with just "x" gets zero for y and z. Unknown keys are skipped
// both inside the record ("Extra") and beside the "items" array ("other"), and "name" is found
// although it follows them.
TEST(LevelRecord, MissingKeysStayZeroAndUnknownKeysAreIgnored) {
  std::vector<std::string> faults;
  auto records = JsonHelper::FromJson<MapData>(
      R"({"items":[{"Type":300,"Pos":{"x":1},"Extra":[1,2],"name":"Dia_009"}], "other": 5})", &faults);
  EXPECT_TRUE(faults.empty());
  ASSERT_EQ(records.size(), 1u);
  MapData expected;
  expected.Type = 300;
  expected.Pos = {1, 0, 0};
  expected.name = "Dia_009";
  EXPECT_EQ(records[0], expected);
}

// Faults come at three levels. Broken text or a bad "items" yields no records, a bad "Type" or a
// non-object drops that record, and any other bad field costs just that field. Record numbers are
// positions in the array, so skipped entries still count. Lines follow the record's field order
// and not the text's: "name" is reported before "Color" although it comes later. Long values are
// described by size, which keeps the line short.
TEST(LevelRecord, DamagedTextGivesOneFaultLineEach) {
  struct Case {
    const char* text;
    size_t records;
    std::vector<std::string> faults;
  } cases[] = {
      {"not json at all", 0, {"the text is not JSON"}},
      {"[1,2,3]", 0, {"the text has no \"items\" array"}},
      {R"({"things":[]})", 0, {"the text has no \"items\" array"}},
      {R"({"items":{"Type":0}})", 0, {"\"items\" is not an array"}},
      {R"({"items":[]})", 0, {}},
      {R"({"items":[5,{"Type":0}]})", 1, {"record 0 is not an object; skipped"}},
      {R"({"items":[{"Type":"0","name":"DominoCommon000"}]})",
       0,
       {"record 0: \"Type\" should be a whole number, not \"0\"; the record is skipped"}},
      {R"({"items":[{"Type":1.5}]})",
       0,
       {"record 0: \"Type\" should be a whole number, not 1.5; the record is skipped"}},
      {R"({"items":[{"Type":18446744073709551615}]})",
       0,
       {"record 0: \"Type\" should be a whole number, not 18446744073709551615; the record is skipped"}},
      {R"({"items":[{"Type":[[[[[[[[[[[[[[[[[[[[0]]]]]]]]]]]]]]]]]]]]}]})",
       0,
       {"record 0: \"Type\" should be a whole number, not an array of 1 entry; the record is skipped"}},
      {R"({"items":[{"Type":0,"Pos":[1,2,3],"Time":"fast","moveType":1}]})",
       1,
       {"record 0: \"Pos\" should be a 3D vector {x, y, z}, not an array of 3 entries",
        "record 0: \"Time\" should be a number, not \"fast\"",
        "record 0: \"moveType\" should be true or false, not 1"}},
      {R"({"items":[{"Type":400,"Color":{"r":"red"},"name":7,"Rot":{},"Scale":{"x":{"y":2,"z":3}}}]})",
       1,
       {"record 0: \"name\" should be a string, not 7",
        "record 0: \"Scale\" should be a 3D vector {x, y, z}, but its \"x\" is an object of 2 keys, not a "
        "number",
        "record 0: \"Color\" should be a colour {r, g, b, a}, but its \"r\" is \"red\", not a number"}},
      // Beyond the float range a number would become infinity: the domino would stand there for ever.
      {R"({"items":[{"Type":0,"Pos":{"x":1,"y":4e38,"z":0},"Time":1e39,"speed":-3.5e38,"FTime":3.4e38}]})",
       1,
       {"record 0: \"Pos\" should be a 3D vector {x, y, z}, but its \"y\" is 4e+38, beyond the float range",
        "record 0: \"Time\" should be a number within the float range, not 1e+39",
        "record 0: \"speed\" should be a number within the float range, not -3.5e+38"}},
      // A number beyond a double's range is no JSON number at all.
      {R"({"items":[{"Type":0,"Time":1e400}]})", 0, {"the text is not JSON"}},
      {R"({"items":[{"Type":0,"name":"DominoCommon000DominoCommon000DominoCommon000"}, {"Type":0,"name":[]}]})",
       2,
       {"record 1: \"name\" should be a string, not an array of 0 entries"}},
      {R"({"items":[{"Type":0,"Time":"a very long description of a time"}]})",
       1,
       {"record 0: \"Time\" should be a number, not a text of 33 bytes"}},
  };
  for (auto& c : cases) {
    std::vector<std::string> faults;
    // FromJson appends to the list it is given, so each case starts with a fresh vector and an
    // exact comparison also catches surplus lines.
    auto records = JsonHelper::FromJson<MapData>(c.text, &faults);
    EXPECT_EQ(records.size(), c.records) << c.text;
    EXPECT_EQ(faults, c.faults) << c.text;
  }
}

// Tens of thousands of brackets once overflowed the stack while the fault line was written.
TEST(LevelRecord, NestingDeeperThanALevelFileNeedsIsRefusedWithOneLine) {
  // Builds balanced brackets around a 0, so the text is well-formed JSON at any depth and a
  // refusal can be due to the depth alone.
  auto nested = [](size_t depth) {
    return R"({"items":[{"Type":)" + std::string(depth, '[') + "0" + std::string(depth, ']') + "}]}";
  };
  struct Case {
    size_t depth;
    size_t records;
    std::vector<std::string> faults;
  } cases[] = {
      // The wrapper, its array and the record are three levels: the value may nest 29 more.
      {JsonHelper::kMaxDepth - 3,
       0,
       {"record 0: \"Type\" should be a whole number, not an array of 1 entry; the record is skipped"}},
      {JsonHelper::kMaxDepth - 2, 0, {"the text nests deeper than 32 levels"}},
      {100000, 0, {"the text nests deeper than 32 levels"}},
  };
  // With a bound of 32, depth 29 plus the three outer levels is exactly 32 and still parses, so
  // the fault concerns "Type". Depth 30 makes 33 and the whole text is refused.
  for (auto& c : cases) {
    std::vector<std::string> faults;
    EXPECT_EQ(JsonHelper::FromJson<MapData>(nested(c.depth), &faults).size(), c.records) << c.depth;
    EXPECT_EQ(faults, c.faults) << c.depth;
  }
  // Unclosed brackets by the megabyte are refused as soon as the bound is passed.
  std::vector<std::string> faults;
  // 8 << 20 is 8,388,608 brackets. The text is also invalid JSON, but the depth line is expected,
  // which shows that the bound is hit before the parser reaches the missing ends.
  EXPECT_TRUE(JsonHelper::FromJson<MapData>(std::string(8 << 20, '['), &faults).empty());
  EXPECT_EQ(faults, std::vector<std::string>{"the text nests deeper than 32 levels"});
}

// A vector is taken whole or not at all: "x" and "z" are good numbers here, yet the bad "y" leaves
// Pos at zero instead of a mix of (2, 0, 1). Name and Time, on either side of it, are kept.
TEST(LevelRecord, AValueOfTheWrongTypeKeepsTheRestOfTheRecord) {
  std::vector<std::string> faults;
  auto records = JsonHelper::FromJson<MapData>(
      R"({"items":[{"Type":0,"name":"DominoCommon001","Pos":{"x":2,"y":"up","z":1},"Time":0.5}]})", &faults);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "DominoCommon001");
  EXPECT_EQ(records[0].Pos, Vec3(0));
  EXPECT_FLOAT_EQ(records[0].Time, 0.5f);
  EXPECT_EQ(faults.size(), 1u);
}

}  // namespace
}  // namespace cf
