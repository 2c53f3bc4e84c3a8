// The build settings file and the file operations under the save.
#include <nlohmann/json.hpp>

#include "tests/persistence/save_fixture.h"

namespace cf::test {
namespace {

// Parses the shipped build.json directly and then reads the keys again through a controller in a
// running engine, so both routes must give the fixture's key constants.
TEST(SaveSettings, TheShippedBuildSettingsHoldTheKeyStrings) {
  std::string why;
  std::optional<BuildSettings> s =
      BuildSettings::Parse(ReadFile(fs::path(CHAINFALL_RESOURCES_DIR) / "Settings/build.json"), &why);
  ASSERT_TRUE(s.has_value()) << why;
  EXPECT_EQ(s->privateKey, kKey);
  EXPECT_EQ(s->privateKey1, kKey1);
  // Equality with the constants would still hold if the file and the fixture were changed
  // together; the fixed length of 15 also catches a key that changes length in both.
  EXPECT_EQ(s->privateKey.size(), 15u);
  EXPECT_EQ(s->privateKey1.size(), 15u);
  EXPECT_FALSE(s->testAdUnits.banner.empty());
  EXPECT_FALSE(s->testAdUnits.interstitial.empty());
  EXPECT_FALSE(s->testAdUnits.rewardedVideo.empty());

  // And the controller reads them from the engine's resources.
  TempFolder tmp;
  World world(tmp.path());
  EXPECT_EQ(world.controller().privateKey(), kKey);
  EXPECT_EQ(world.controller().privateKey1(), kKey1);
}

TEST(SaveSettings, UnusableSettingsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  } cases[] = {
      {"not JSON", "{cipher", "not a JSON object"},
      {"no keys", "{\"links\":{\"storePage\":\"x\"}}", "are missing"},
      {"one key empty", "{\"cipher\":{\"privateKey\":\"a\",\"privateKey1\":\"\"}}", "are missing"},
      {"a key that is not text", "{\"cipher\":{\"privateKey\":5,\"privateKey1\":\"b\"}}",
       "\"privateKey\" is not a text"},
      {"an ad unit that is not text",
       "{\"cipher\":{\"privateKey\":\"a\",\"privateKey1\":\"b\"},\"ads\":{\"banner\":[]}}",
       "\"banner\" is not a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(BuildSettings::Parse(c.text, &why).has_value());
    // The reason is matched as a substring, so the message may carry more text around it.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  // The two keys alone are enough: links and ads may be left out, a missing store page reads as
  // empty text, and the reason argument is optional.
  std::optional<BuildSettings> minimal =
      BuildSettings::Parse("{\"cipher\":{\"privateKey\":\"a\",\"privateKey1\":\"b\"}}");
  ASSERT_TRUE(minimal.has_value());
  EXPECT_EQ(minimal->storePage, "");
}

TEST(SaveSettings, WithoutTheSettingsFileNothingIsSaved) {
  TempFolder tmp;
  TempFolder emptyResources;
  EngineSetup setup;
  // An empty resources folder leaves the engine running but with no build.json to find.
  setup.resourcesRoot = emptyResources.path();
  Engine engine(std::move(setup));
  engine.AddModule<DataFolder>(tmp.path());
  EXPECT_EQ(SaveDataController::instance().LoadUserData(GameDefaults(), kRules).status,
            LoadStatus::Unavailable);
  EXPECT_FALSE(SaveDataController::instance().SaveUserData(GameDefaults()));
  // The missing file is logged once although a load and a save both ran, while the refusal for
  // want of keys is logged twice, matching the two calls.
  EXPECT_EQ(engine.log().Count("Settings/build.json\" are missing"), 1);
  EXPECT_EQ(engine.log().Count("no cipher key strings"), 2);
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST(SaveFiles, AtomicWriteReplacesWholeOrNotAtAll) {
  TempFolder tmp;
  const fs::path file = tmp.path() / "f.txt";
  ASSERT_TRUE(WriteFileAtomic(file, "old content"));
  EXPECT_EQ(ReadFile(file), "old content");
  {
    // The new text is 29 bytes against a cap of 4, so the write fails partway.
    FileSizeLimit full(4);
    FileResult r = WriteFileAtomic(file, "new content that does not fit");
    EXPECT_FALSE(r.ok);
    // The error names the temporary file: new content goes there first, which is why a failed
    // write leaves f.txt as it was.
    EXPECT_NE(r.error.find("f.txt.tmp"), std::string::npos) << r.error;
  }
  EXPECT_EQ(ReadFile(file), "old content");
  EXPECT_FALSE(fs::exists(tmp.path() / "f.txt.tmp"));
  ASSERT_TRUE(WriteFileAtomic(file, "new"));
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::none) << "private to the app";
}

TEST(SaveFiles, AppendCutsATornTailBack) {
  TempFolder tmp;
  const fs::path file = tmp.path() / "log";
  ASSERT_TRUE(AppendToFile(file, "one", true));
  ASSERT_TRUE(AppendToFile(file, "two", false));
  {
    // The file holds 6 bytes and "three" would make 11, so under a cap of 8 two bytes can land
    // before the failure. The append has to cut back to 6, or "onetwoth" would remain.
    FileSizeLimit full(8);
    EXPECT_FALSE(AppendToFile(file, "three", true).ok);
  }
  EXPECT_EQ(ReadFile(file), "onetwo");
  {
    // With a cap of 0 the file can be created but takes no byte, so undoing the append means
    // removing the file.
    FileSizeLimit full(0);
    EXPECT_FALSE(AppendToFile(tmp.path() / "new-log", "x", true).ok);
  }
  EXPECT_FALSE(fs::exists(tmp.path() / "new-log")) << "a file the failed append made is removed";
}

TEST(SaveFiles, ReadingRefusesWhatIsNotAFile) {
  TempFolder tmp;
  std::string why;
  EXPECT_FALSE(ReadWholeFile(tmp.path() / "missing", &why).has_value());
  EXPECT_NE(why.find("missing"), std::string::npos);
  // A folder exists at this path, so it has to be refused for its type and not for absence.
  EXPECT_FALSE(ReadWholeFile(tmp.path(), &why).has_value());
  EXPECT_NE(why.find("not a regular file"), std::string::npos);
  // The explicit length keeps the zero byte and the "b" after it, which a plain C string would
  // drop; reading must return all three bytes.
  WriteFile(tmp.path() / "x", std::string("a\0b", 3));
  EXPECT_EQ(ReadWholeFile(tmp.path() / "x"), std::string("a\0b", 3));
}

}  // namespace
}  // namespace cf::test
