// A save that cannot be read back is set aside and the game starts fresh; a save that cannot be
// written leaves the file and the game state as they were. Both say so in one log line.
#include <climits>
#include <nlohmann/json.hpp>

#include "tests/persistence/save_fixture.h"

namespace cf::test {
namespace {

// rfind with position 0 tries the match at the start of the name only. The result is sorted
// because a folder is listed in no fixed order and a test reads the entries by index.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

// A played state that cannot be mistaken for a first run: level 40 and 9000 dia, stored as 9000 -
// 318264 = -309264.
SaveData Progress() {
  SaveData d = SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount);
  d.level = 40;
  d.dia = 9000 - kChangeNum;
  return d;
}

std::string EncryptedSave(const std::string& json) {
  return SaveDataController::Encrypt(json, kKey);
}

// The JSON of a played record with one key changed or taken out.
std::string With(const char* key, int value) {
  // Starting from a complete record leaves the changed key as the single reason to refuse it.
  auto json = nlohmann::ordered_json::parse(ToJson(SaveList{{Progress()}}));
  json["saveDatasObj"][0][key] = value;
  return json.dump();
}
std::string Without(const char* key) {
  auto json = nlohmann::ordered_json::parse(ToJson(SaveList{{Progress()}}));
  json["saveDatasObj"][0].erase(key);
  return json.dump();
}

// The content is what lies on disk, byte for byte. Cases about the JSON or its values must
// therefore be encrypted first, or they would already fail as bad Base64.
struct DamagedCase {
  const char* name;
  std::string content;
};

// The cases go from the outside in: Base64, whole blocks, the key, JSON, its shape, the types,
// missing keys and last the values. Each is meant to pass the steps before its own, so a new case
// should be sound up to the fault it tests.
std::vector<DamagedCase> DamagedCases() {
  // The torn case cuts this text to half its length, rounded down to whole groups of four: 1004
  // characters would give 502 and then 500. The Base64 length stays valid, so the damage has to be
  // found further in.
  const std::string good = EncryptedSave(ToJson(SaveList{{Progress()}}));
  return {
      {"an empty file", ""},
      {"not Base64", "}}}} definitely not base64 {{{{"},
      {"wrong Base64 padding", good.substr(0, good.size() - 1)},
      {"cut short by a torn write", good.substr(0, good.size() / 2 / 4 * 4)},
      {"encrypted under the other key", SaveDataController::Encrypt(ToJson(SaveList{{Progress()}}), kKey1)},
      {"a valid cipher text that is not JSON", EncryptedSave("level=40;dia=9000")},
      {"JSON that is not an object", EncryptedSave("[1,2,3]")},
      {"an object without the record list", EncryptedSave("{\"saveDatas\":[]}")},
      {"the record list is not a list", EncryptedSave("{\"saveDatasObj\":{\"level\":3}}")},
      {"an empty record list", EncryptedSave("{\"saveDatasObj\":[]}")},
      {"the last record is not an object", EncryptedSave("{\"saveDatasObj\":[{\"level\":3},7]}")},
      {"a number as text", EncryptedSave("{\"saveDatasObj\":[{\"level\":\"40\"}]}")},
      {"a fraction for a whole number", EncryptedSave("{\"saveDatasObj\":[{\"level\":4.5}]}")},
      {"a number too big for 32 bits", EncryptedSave("{\"saveDatasObj\":[{\"dia\":4294967296}]}")},
      {"a number for a switch", EncryptedSave("{\"saveDatasObj\":[{\"music\":1}]}")},
      {"a text in a number list", EncryptedSave("{\"saveDatasObj\":[{\"domino\":[0,\"1\"]}]}")},
      {"a number in the claim dates", EncryptedSave("{\"saveDatasObj\":[{\"gainDates\":[1]}]}")},
      {"null for a list", EncryptedSave("{\"saveDatasObj\":[{\"uniqueBall\":null}]}")},
      {"bytes that are not UTF-8", EncryptedSave("{\"saveDatasObj\":[{\"saveDate\":\"\xff\xfe\"}]}")},
      // A record without the keys the game always writes would load as a first run's defaults.
      {"a record with none of the keys", EncryptedSave("{\"saveDatasObj\":[{\"lvl\":40}]}")},
      {"a record without its balance", EncryptedSave(Without("dia"))},
      {"a record without its claim dates", EncryptedSave(Without("gainDates"))},
      // Values the game can never reach.
      {"level 0", EncryptedSave(With("level", 0))},
      {"a negative level", EncryptedSave(With("level", -5))},
      {"a level beyond the highest", EncryptedSave(With("level", kRules.highestLevel + 1))},
      {"a negative balance", EncryptedSave(With("dia", -kChangeNum - 1))},
      {"a balance beyond 32 bits", EncryptedSave(With("dia", INT32_MAX - kChangeNum + 1))},
      {"the stored balance at the 32-bit limit", EncryptedSave(With("dia", INT32_MAX))},
      {"the stored balance at the lowest 32-bit number", EncryptedSave(With("dia", INT32_MIN))},
      {"nesting a hundred thousand deep",
       EncryptedSave("{\"saveDatasObj\":[{\"domino\":" + std::string(100000, '[') + std::string(100000, ']') +
                     "}]}")},
  };
}

// No backup exists in these cases, so there is nothing to fall back on but the first-run record.
TEST(SaveDamaged, UnreadableSaveIsSetAsideAndTheGameStartsFresh) {
  for (const DamagedCase& c : DamagedCases()) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    WriteFile(tmp.path() / "ad/ad_js.json", c.content);
    // The file must be in place before the load below, which is what reads it. The clock set for
    // the world gives the stamp in the set-aside name, on a 24-hour clock.
    World world(tmp.path(), {2021, 5, 3, 21, 15, 0});
    LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);

    EXPECT_EQ(r.status, LoadStatus::DamagedFreshStart);
    EXPECT_EQ(r.data, SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount));
    // Kept, byte for byte, under a stamped name.
    EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json.unreadable-20210503-211500"), c.content);
    // One line says what happened.
    EXPECT_EQ(world.ErrorsAndWarnings(), 1);
    EXPECT_EQ(world.log().Count("set aside as \"ad_js.json.unreadable-20210503-211500\""), 1);
    EXPECT_EQ(world.log().Count("starts with first-run values"), 1);
    // And the fresh state is saved, so the next start reads it.
    std::optional<SaveData> now = LastRecordFromJson(
        SaveDataController::Decrypt(ReadFile(tmp.path() / "ad/ad_js.json"), kKey).value_or(""));
    // A failed decryption was turned into an empty text, which holds no record, so it stops here
    // and not at the reads below.
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->level, 1);
    EXPECT_EQ(now->ticket, -1);
  }
}

// A rename moves a folder along with what is in it, so "inside" must turn up under the new name.
// That also frees the place for a regular save file.
TEST(SaveDamaged, ASaveThatIsAFolderIsSetAsideToo) {
  TempFolder tmp;
  fs::create_directories(tmp.path() / "ad/ad_js.json/inside");
  World world(tmp.path());
  LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
  EXPECT_EQ(r.status, LoadStatus::DamagedFreshStart);
  EXPECT_TRUE(r.saved);
  EXPECT_TRUE(fs::is_directory(tmp.path() / "ad/ad_js.json.unreadable-20210503-150405/inside"));
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / "ad/ad_js.json"));
  EXPECT_EQ(world.ErrorsAndWarnings(), 1);
}

// Saving moves the previous save to ".bak". After two saves the backup holds level 40 and the save
// level 41, so a restore goes back by exactly one save.
TEST(SaveDamaged, TheBackupIsLoadedWhenTheSaveIsUnreadableOrMissing) {
  struct Case {
    const char* name;
    bool removeSave;   // else overwrite it with junk
    std::string junk;  // what overwrites it
  } cases[] = {{"unreadable save", false, "torn"},
               {"missing save", true, ""},
               // Once loaded as defaults, and the next save then replaced the good backup.
               {"a record with none of the keys", false, EncryptedSave("{\"saveDatasObj\":[{}]}")},
               {"a level that wrapped round", false, EncryptedSave(With("level", INT32_MIN))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    std::string backupText;
    {
      // This world ends with its block, before the files are tampered with, so the load below
      // happens in a new run and cannot use state left in memory.
      World world(tmp.path());
      ASSERT_TRUE(world.controller().SaveUserData(Progress()));
      backupText = ReadFile(tmp.path() / "ad/ad_js.json");
      SaveData later = Progress();
      later.level = 41;
      ASSERT_TRUE(world.controller().SaveUserData(later));
      // Checks the starting point: without a good backup here, the rest of the test would prove
      // nothing.
      ASSERT_EQ(ReadFile(tmp.path() / "ad/ad_js.json.bak"), backupText);
    }
    if (c.removeSave)
      fs::remove(tmp.path() / "ad/ad_js.json");
    else
      WriteFile(tmp.path() / "ad/ad_js.json", c.junk);

    // A later date than the first run's, so the stamp in the set-aside name is the time of the
    // load and not of the save.
    World world(tmp.path(), {2021, 6, 1, 9, 0, 0});
    LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
    EXPECT_EQ(r.status, LoadStatus::RestoredFromBackup);
    // Level 40 and not 41: the newest save is lost and the one before it counts.
    EXPECT_EQ(r.data.level, 40);
    EXPECT_EQ(r.data.dia, 9000 - kChangeNum);
    EXPECT_TRUE(r.saved);
    // The same bytes, not a record written anew.
    EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json"), backupText) << "the backup is put back as the save";
    // A missing save with a backup beside it is reported too, unlike a first start, where neither
    // file exists and nothing is logged.
    EXPECT_EQ(world.ErrorsAndWarnings(), 1);
    EXPECT_EQ(world.log().Count("the backup save was loaded"), 1);
    // With the save removed there is nothing to set aside.
    if (!c.removeSave) {
      EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json.unreadable-20210601-090000"), c.junk);
    }
  }
}

// Both files get the same stamp, and the ".bak" in the name keeps them apart. One warning covers
// the pair.
TEST(SaveDamaged, BothUnreadableAreBothSetAside) {
  TempFolder tmp;
  WriteFile(tmp.path() / "ad/ad_js.json", "torn save");
  WriteFile(tmp.path() / "ad/ad_js.json.bak", "torn backup");
  World world(tmp.path());
  LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
  EXPECT_EQ(r.status, LoadStatus::DamagedFreshStart);
  EXPECT_EQ(r.data, SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount));
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json.unreadable-20210503-150405"), "torn save");
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json.bak.unreadable-20210503-150405"), "torn backup");
  EXPECT_EQ(world.ErrorsAndWarnings(), 1);
}

// The stamp counts whole seconds, so three loads at the same set time ask for the same name. The
// later ones must get a different name, and one that sorts after those before it.
TEST(SaveDamaged, SetAsideNeverOverwritesAnEarlierSetAside) {
  TempFolder tmp;
  for (const char* junk : {"first junk", "second junk", "third junk"}) {
    WriteFile(tmp.path() / "ad/ad_js.json", junk);
    World world(tmp.path());  // the same second each time
    EXPECT_EQ(world.controller().LoadUserData(GameDefaults(), kRules).status, LoadStatus::DamagedFreshStart);
    // A backup left from this round would be restored in the next one, and the status would no
    // longer be a fresh start. Removing a file that does not exist is no error.
    fs::remove(tmp.path() / "ad/ad_js.json.bak");
  }
  // The prefix has no ".bak" in it, so set-aside backups are not counted.
  std::vector<fs::path> aside = FilesStartingWith(tmp.path() / "ad", "ad_js.json.unreadable-");
  ASSERT_EQ(aside.size(), 3u);
  EXPECT_EQ(ReadFile(aside[0]), "first junk");
  EXPECT_EQ(ReadFile(aside[1]), "second junk");
  EXPECT_EQ(ReadFile(aside[2]), "third junk");
}

// Renaming a file needs write permission on its folder, not on the file. The folder is read-only
// while the save itself stays writable, so only the controller's own restraint keeps the save from
// being overwritten in place.
TEST(SaveDamaged, AnUnreadableSaveThatCannotBeSetAsideIsNeverOverwritten) {
  TempFolder tmp;
  WriteFile(tmp.path() / "ad/ad_js.json", "junk the player may still want");
  // Opened for entry and reading, so that the unprivileged user can reach the save at all.
  fs::permissions(tmp.path(), fs::perms(0755));
  fs::permissions(tmp.path() / "ad/ad_js.json", fs::perms(0644));
  fs::permissions(tmp.path() / "ad", fs::perms(0555));
  // Permission bits do not hold back root, so the steps run without privileges. Each check returns
  // a number of its own, and the comparison with 0 below names the step that failed.
  int code = RunUnprivileged([&] {
    World world(tmp.path());
    LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
    // The game can still be played on first-run values, but the result says that they were not
    // saved.
    if (r.status != LoadStatus::DamagedFreshStart || r.saved) return 1;
    if (r.data != SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount)) return 2;
    if (world.log().Count("will not save in this run") != 1 || world.ErrorsAndWarnings() != 1) return 3;
    // The controller remembers the failed set-aside: a later save in the same run is refused as
    // well, with a line of its own.
    if (world.controller().SaveUserData(Progress())) return 4;
    if (world.log().Count("is left alone") != 1) return 5;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json"), "junk the player may still want");
}

// ---- Writes that fail --------------------------------------------------------------------------------

struct WriteFailure {
  // breakFolder changes the disk after one good save. The two fields after it hold for the attempt
  // alone: one runs it without privileges, the other caps how large a file may grow.
  const char* name;
  std::function<void(const fs::path&)> breakFolder;  // after a good save
  bool unprivileged = false;
  std::optional<rlim_t> fileSizeLimit;
};

TEST(SaveWriteFailure, TheFileAndTheStateStayAsTheyWere) {
  const WriteFailure cases[] = {
      {"the save's place is taken by a folder",
       [](const fs::path& d) {
         // The save has to go before a folder can take its name. The inner "x" keeps that folder
         // from being empty, so a plain remove of it fails too.
         fs::remove(d / "ad/ad_js.json");
         fs::create_directories(d / "ad/ad_js.json/x");
       },
       false, std::nullopt},
      {"the folder \"ad\" is a file",
       [](const fs::path& d) {
         fs::remove_all(d / "ad");
         WriteFile(d / "ad", "a file where the folder should be");
       },
       false, std::nullopt},
      {"the disk is full part-way through", [](const fs::path&) {}, false, rlim_t{100}},
      {"the folder is read-only",
       [](const fs::path& d) {
         // The outer folder stays open for entry. The 0555 on "ad" forbids making or renaming
         // files in it, although the old save itself could still be written.
         fs::permissions(d, fs::perms(0755));
         fs::permissions(d / "ad/ad_js.json", fs::perms(0644));
         fs::permissions(d / "ad", fs::perms(0555));
       },
       true, std::nullopt},
  };
  for (const WriteFailure& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    World world(tmp.path());
    SaveDataController& controller = world.controller();
    ASSERT_TRUE(controller.SaveUserData(Progress()));
    c.breakFolder(tmp.path());
    // Read after the folder is broken. It is empty when no regular save file is left, and the
    // comparison at the end is then skipped.
    const std::string before =
        fs::is_regular_file(tmp.path() / "ad/ad_js.json") ? ReadFile(tmp.path() / "ad/ad_js.json") : "";
    world.log().Clear();

    // Returns a step number instead of using EXPECT, so the same lambda can run directly or
    // through RunUnprivileged and be judged by one comparison.
    auto attempt = [&]() -> int {
      SaveData changed = Progress();
      // Another level than the saved one; with an equal record, a state changed by mistake could
      // not be told from an untouched one.
      changed.level = 41;
      world.clock().Advance(5);
      // A copy, not a reference, which would follow a change and always compare equal.
      const SaveData recordBefore = controller.saveData;
      const size_t countBefore = controller.saveDatas.size();
      bool saved;
      if (c.fileSizeLimit) {
        FileSizeLimit limit(*c.fileSizeLimit);
        saved = controller.SaveUserData(changed);
      } else {
        saved = controller.SaveUserData(changed);
      }
      if (saved) return 1;
      if (world.ErrorsAndWarnings() != 1 || world.log().Count("the save was not written") != 1) return 2;
      // The state lives in the current record and in two lists. A failed save must leave them in
      // step, or the game would go on with a record that is not on disk.
      if (controller.saveData != recordBefore || controller.saveDatas.size() != countBefore ||
          controller.saveDatasList.saveDatasObj.size() != countBefore)
        return 3;
      return 0;
    };
    EXPECT_EQ(c.unprivileged ? RunUnprivileged(attempt) : attempt(), 0);
    if (!before.empty()) {
      EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json"), before);
    }
    // Goes through the whole folder, because a half-written file left anywhere would pile up over
    // failed saves.
    for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
      EXPECT_NE(e.path().extension(), ".tmp") << "a temporary file was left behind: " << e.path();
  }
}

// Here the disk recovers, while the test before stops at the failure.
TEST(SaveWriteFailure, AFailedSaveIsNotCountedAndTheNextOneWorks) {
  TempFolder tmp;
  World world(tmp.path());
  ASSERT_TRUE(world.controller().SaveUserData(Progress()));
  {
    // Ten bytes are far less than a save needs, so the write breaks off. The limit ends with the
    // block, which lets the next save through.
    FileSizeLimit full(10);
    EXPECT_FALSE(world.controller().SaveUserData(Progress()));
  }
  ASSERT_TRUE(world.controller().SaveUserData(Progress()));
  std::optional<std::string> json = SaveDataController::Decrypt(ReadFile(tmp.path() / "ad/ad_js.json"), kKey);
  ASSERT_TRUE(json.has_value());
  // The file holds a list of exactly one record, equal to the controller's current one, so neither
  // the failed attempt nor the first save has left a record in it.
  EXPECT_EQ(ToJson(SaveList{{world.controller().saveData}}), *json);
}

// The engine is built by hand because World gives it a data folder. The controller is fetched
// after the engine exists.
TEST(SaveWriteFailure, WithoutADataFolderNothingIsReadOrWritten) {
  EngineSetup setup;
  setup.resourcesRoot = CHAINFALL_RESOURCES_DIR;
  Engine engine(std::move(setup));
  SaveDataController& controller = SaveDataController::instance();
  LoadResult r = controller.LoadUserData(GameDefaults(), kRules);
  EXPECT_EQ(r.status, LoadStatus::Unavailable);
  // The plain defaults come back, not the first-run record: with nowhere to look, the game cannot
  // tell whether this is a first run.
  EXPECT_EQ(r.data, GameDefaults());
  EXPECT_FALSE(controller.SaveUserData(Progress()));
  EXPECT_FALSE(controller.SaveUserLog("none", 999, 0, "login", 0, 0));
  // One line for each of the three calls above: load, save and gain log.
  EXPECT_EQ(engine.log().Count("no data folder was given"), 3);
}

}  // namespace
}  // namespace cf::test
