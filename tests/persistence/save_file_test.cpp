// The save file: first run, later starts, repeated saves, the stamp, the backup, the controller.
#include <nlohmann/json.hpp>

#include "tests/persistence/save_fixture.h"

namespace cf::test {
namespace {

using Json = nlohmann::ordered_json;

// Reads the file from disk without going through the controller, so a test sees the bytes as
// stored. A failed decryption is recorded as a non-fatal failure and yields a null Json, so the
// caller runs on. The gain log opens with kKey1 and can't be read through this helper.
Json DecryptedSave(const fs::path& folder, const char* file = SaveDataController::kSaveFile) {
  std::optional<std::string> text = SaveDataController::Decrypt(ReadFile(folder / file), kKey);
  EXPECT_TRUE(text.has_value()) << file << " does not decrypt under the first key";
  return text ? Json::parse(*text) : Json();
}

// Starts from the first run's record and moves most fields off their first-run values, so a field
// dropped while writing or loading shows up in a whole-record comparison.
SaveData Played() {
  SaveData d = SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount);
  d.level = 12;
  // A balance is stored minus the offset: 480 becomes 480 - 318264 = -317784.
  d.dia = 480 - kChangeNum;
  d.ticket = 1;
  d.domino = {0, 4};
  d.commonBall = {0, 7};
  d.uniqueBall = {5};
  // The list starts as 1 to 23, so position 6 holds ball 7, the one just added to commonBall.
  // Removing it keeps the owned and not-owned lists disjoint.
  d.notHaveCommonBall.erase(d.notHaveCommonBall.begin() + 6);
  d.dailyBonusCounter = 2;
  d.gainDates.push_back("2021/05/02 09:00:00");
  d.rewardCounter = 6;
  d.ticketEventCounter = 1;
  d.music = false;
  // 29 equals kCommonBallCount (24) plus the owned unique ball 5, just as 32 goes with unique ball
  // 8 in the record made by the OpenSSL tool.
  d.currentBallIndex = 29;
  d.currentDominoIndex = 4;
  return d;
}

TEST(SaveFile, FirstRunWritesTheFirstRunRecordFieldByField) {
  TempFolder tmp;
  World world(tmp.path());
  SaveData defaults = GameDefaults();
  defaults.sound = false;  // the switches as their owners set them
  LoadResult r = world.controller().LoadUserData(defaults, kRules);
  EXPECT_EQ(r.status, LoadStatus::FirstRun);
  EXPECT_TRUE(r.saved);
  EXPECT_EQ(world.ErrorsAndWarnings(), 0);

  const std::string text = ReadFile(tmp.path() / "ad/ad_js.json");
  EXPECT_EQ(text.find_first_of("\n\r "), std::string::npos) << "one line of Base64, no trailing newline";
  Json file = DecryptedSave(tmp.path());
  ASSERT_EQ(file.size(), 1u);
  ASSERT_EQ(file["saveDatasObj"].size(), 1u);
  const Json& rec = file["saveDatasObj"][0];
  std::vector<std::string> keys;
  for (auto it = rec.begin(); it != rec.end(); ++it) keys.push_back(it.key());
  // The order counts as well as the names: a renamed, missing, extra or moved key fails here. This
  // needs ordered_json, because the plain json type sorts its keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"saveDate", "level", "dia", "ticket", "domino", "commonBall",
                                            "uniqueBall", "notHaveCommonBall", "dailyBonusCounter",
                                            "gainDates", "rewardCounter", "ticketEventCounter", "music",
                                            "sound", "haptic", "currentBallIndex", "currentDominoIndex"}));
  // Ball 0 is owned from the start, so the expected list begins at 1 and ends at 23.
  std::vector<int> notOwned;
  for (int i = 1; i < kCommonBallCount; ++i) notOwned.push_back(i);
  EXPECT_EQ(rec["saveDate"], "2021/05/03 03:04:05");
  EXPECT_EQ(rec["level"], 1);
  EXPECT_EQ(rec["dia"], -kChangeNum);
  EXPECT_EQ(rec["ticket"], -1);
  EXPECT_EQ(rec["domino"], Json::array({0}));
  EXPECT_EQ(rec["commonBall"], Json::array({0}));
  // An empty list must be written as [], which does not compare equal to null.
  EXPECT_EQ(rec["uniqueBall"], Json::array());
  EXPECT_EQ(rec["notHaveCommonBall"].get<std::vector<int>>(), notOwned);
  EXPECT_EQ(rec["dailyBonusCounter"], 0);
  EXPECT_EQ(rec["gainDates"], Json::array({"01/01/0001 00:00:01"}));
  EXPECT_EQ(rec["rewardCounter"], 0);
  EXPECT_EQ(rec["ticketEventCounter"], 0);
  EXPECT_EQ(rec["music"], true);
  // The false comes from the caller's defaults, so the first run has to carry the switches over
  // and not set them all to true.
  EXPECT_EQ(rec["sound"], false);
  EXPECT_EQ(rec["haptic"], true);
  EXPECT_EQ(rec["currentBallIndex"], 0);
  EXPECT_EQ(rec["currentDominoIndex"], 0);

  // What the game plays with is what the file holds (the stamp is the file's alone).
  SaveData inFile = r.data;
  inFile.saveDate = "2021/05/03 03:04:05";
  // Reads the file's JSON back through the game's own parser. An empty result compares unequal to
  // the record, so a parse failure fails the test without being dereferenced.
  EXPECT_EQ(LastRecordFromJson(file.dump()), inFile);
  EXPECT_EQ(r.data.saveDate, "");
}

TEST(SaveFile, FirstRunClaimDateReadsBackAsEarlierThanAnyRealDay) {
  // The claim date is written with the year last ("01/01/0001"), the stamp with the year first,
  // and ParseDateTime has to read both layouts.
  std::optional<DateTime> first = ParseDateTime(kFirstRunClaimDate);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, (DateTime{1, 1, 1, 0, 0, 1}));
  // The stamp drops the half of the day, so 15:04:05 reads back as 03:04:05. That is why the next
  // check compares the date alone.
  std::optional<DateTime> stamp = ParseDateTime(FormatStamp({2021, 5, 3, 15, 4, 5}));
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->Date(), (DateTime{2021, 5, 3}));
  EXPECT_LT(*first, *stamp);
  // Day numbers must keep their order before 1970 too, or the first-run date could count as later
  // than a real day.
  EXPECT_LT(first->DayNumber(), (DateTime{1970, 1, 1}).DayNumber());
}

TEST(SaveFile, SecondStartReadsTheFileAndLeavesItUnchanged) {
  TempFolder tmp;
  std::string firstText;
  SaveData firstRun;
  {
    // The block ends the first start before the second engine exists, so the second load has to
    // take its data from the disk.
    World world(tmp.path());
    firstRun = world.controller().LoadUserData(GameDefaults(), kRules).data;
    firstText = ReadFile(tmp.path() / "ad/ad_js.json");
  }
  // The clock stands on the next day, so a load that rewrote the save would change its stamp and
  // fail the byte comparison below.
  World world(tmp.path(), {2021, 5, 4, 8, 0, 0});
  LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
  EXPECT_EQ(r.status, LoadStatus::Loaded);
  // The first run returned its record with an empty stamp, while a loaded record carries the one
  // in the file. It is filled in here from the first start's clock, 15:04:05.
  firstRun.saveDate = "2021/05/03 03:04:05";
  EXPECT_EQ(r.data, firstRun);
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json"), firstText);
  EXPECT_EQ(world.ErrorsAndWarnings(), 0);
  // The first save of this start writes one record again.
  ASSERT_TRUE(world.controller().SaveUserData(r.data));
  EXPECT_EQ(DecryptedSave(tmp.path())["saveDatasObj"].size(), 1u);
}

// A long session does not grow the save: every save writes one record, the current state.
TEST(SaveFile, EverySaveWritesOneRecordOfTheCurrentStateAndLoadingTakesIt) {
  TempFolder tmp;
  SaveData state = Played();
  {
    World world(tmp.path());
    for (int level : {12, 13, 14}) {
      state.level = level;
      // Three saves, each a minute after the last, take the clock from 15:04:05 to 15:07:05, hence
      // the stamp 03:07:05 expected below.
      world.clock().Advance(60);
      ASSERT_TRUE(world.controller().SaveUserData(state));
    }
    EXPECT_EQ(world.controller().saveDatas.size(), 1u);
  }
  Json file = DecryptedSave(tmp.path());
  ASSERT_EQ(file["saveDatasObj"].size(), 1u);
  EXPECT_EQ(file["saveDatasObj"][0]["level"], 14);
  EXPECT_EQ(file["saveDatasObj"][0]["saveDate"], "2021/05/03 03:07:05");
  // The new start's clock is back at 15:04:05, so the 03:07:05 in the loaded record can come only
  // from the file.
  World world(tmp.path());
  LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
  EXPECT_EQ(r.status, LoadStatus::Loaded);
  state.saveDate = "2021/05/03 03:07:05";
  EXPECT_EQ(r.data, state);
}

// Hours 0 and 12 are both written as 12, and 13 becomes 01. Half past midnight and half past noon
// thus share one stamp, so stamps can't be used to order saves within a day.
TEST(SaveFile, StampIsTheTwelveHourClockWithoutMarker) {
  struct Case {
    DateTime now;
    const char* stamp;
  } cases[] = {
      {{2021, 5, 3, 0, 30, 0}, "2021/05/03 12:30:00"},     {{2021, 5, 3, 12, 30, 0}, "2021/05/03 12:30:00"},
      {{2021, 5, 3, 13, 5, 0}, "2021/05/03 01:05:00"},     {{2021, 5, 3, 15, 4, 5}, "2021/05/03 03:04:05"},
      {{2021, 12, 31, 23, 59, 59}, "2021/12/31 11:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    TempFolder tmp;
    World world(tmp.path(), c.now);
    ASSERT_TRUE(world.controller().SaveUserData(Played()));
    EXPECT_EQ(DecryptedSave(tmp.path())["saveDatasObj"][0]["saveDate"], c.stamp);
    EXPECT_EQ(world.controller().saveData.saveDate, c.stamp);
  }
}

// An independent check of the file format: AES-128-CBC with the key bytes also as the IV, the
// 15-character key filled up with one zero byte, and Base64 on a single line. A change made to
// Encrypt and Decrypt alike would still pass our own round trips but fail here.
TEST(SaveFile, TheOpenSslToolDecryptsOurSave) {
  TempFolder tmp;
  World world(tmp.path());
  ASSERT_TRUE(world.controller().SaveUserData(Played()));
  std::optional<std::string> json =
      OpenSslEnc(true, kKey, tmp.path() / "ad/ad_js.json", tmp.path() / "plain.json");
  ASSERT_TRUE(json.has_value()) << "openssl enc -d failed on our save";
  EXPECT_EQ(*json, ToJson(world.controller().saveDatasList));
  SaveData expected = Played();
  expected.saveDate = "2021/05/03 03:04:05";
  EXPECT_EQ(LastRecordFromJson(*json), expected);
}

TEST(SaveFile, WeLoadASaveMadeByTheOpenSslTool) {
  TempFolder tmp;
  // Two records, the older one with most fields left out: loading must take the last, so level 33
  // and not 2. The stored -317000 plus 318264 gives the balance of 1264 checked below.
  const std::string json =
      "{\"saveDatasObj\":[{\"saveDate\":\"2020/01/01 01:00:00\",\"level\":2},{\"saveDate\":\"2021/02/03 "
      "04:05:06\",\"level\":33,\"dia\":-317000,\"ticket\":2,\"domino\":[0,1,2],\"commonBall\":[0,3],"
      "\"uniqueBall\":[8],\"notHaveCommonBall\":[1,2],\"dailyBonusCounter\":5,\"gainDates\":[\"01/01/0001 "
      "00:00:01\",\"2021/02/03 04:05:06\"],\"rewardCounter\":9,\"ticketEventCounter\":4,\"music\":false,"
      "\"sound\":true,\"haptic\":false,\"currentBallIndex\":32,\"currentDominoIndex\":2}]}";
  WriteFile(tmp.path() / "plain.json", json);
  // The tool does not create folders for its output, so "ad" has to exist first.
  fs::create_directories(tmp.path() / "ad");
  ASSERT_TRUE(OpenSslEnc(false, kKey, tmp.path() / "plain.json", tmp.path() / "ad/ad_js.json").has_value());

  World world(tmp.path());
  LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
  ASSERT_EQ(r.status, LoadStatus::Loaded);
  EXPECT_EQ(r.data.saveDate, "2021/02/03 04:05:06");
  EXPECT_EQ(r.data.level, 33);
  EXPECT_EQ(r.data.dia + kChangeNum, 1264);
  EXPECT_EQ(r.data.ticket, 2);
  EXPECT_EQ(r.data.domino, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(r.data.commonBall, (std::vector<int>{0, 3}));
  EXPECT_EQ(r.data.uniqueBall, (std::vector<int>{8}));
  EXPECT_EQ(r.data.notHaveCommonBall, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.data.dailyBonusCounter, 5);
  EXPECT_EQ(r.data.gainDates, (std::vector<std::string>{kFirstRunClaimDate, "2021/02/03 04:05:06"}));
  EXPECT_EQ(r.data.rewardCounter, 9);
  EXPECT_EQ(r.data.ticketEventCounter, 4);
  EXPECT_FALSE(r.data.music);
  EXPECT_TRUE(r.data.sound);
  EXPECT_FALSE(r.data.haptic);
  EXPECT_EQ(r.data.currentBallIndex, 32);
  EXPECT_EQ(r.data.currentDominoIndex, 2);
}

TEST(SaveFile, EachSaveKeepsThePreviousOneAsBackup) {
  TempFolder tmp;
  World world(tmp.path());
  world.controller().LoadUserData(GameDefaults(), kRules);
  const std::string firstRun = ReadFile(tmp.path() / "ad/ad_js.json");
  EXPECT_FALSE(fs::exists(tmp.path() / "ad/ad_js.json.bak")) << "nothing to back up before the first save";
  ASSERT_TRUE(world.controller().SaveUserData(Played()));
  const std::string second = ReadFile(tmp.path() / "ad/ad_js.json");
  // The two saves must differ, or the backup checks could not tell which of them the backup holds.
  EXPECT_NE(second, firstRun);
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json.bak"), firstRun);
  ASSERT_TRUE(world.controller().SaveUserData(Played()));
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json.bak"), second);
  // No temporary file is left behind.
  for (const auto& entry : fs::directory_iterator(tmp.path() / "ad"))
    EXPECT_EQ(entry.path().extension() == ".tmp", false) << entry.path();
}

TEST(SaveFile, InstanceFindsTheControllerInTheSceneOrCreatesItsOwnObject) {
  TempFolder tmp;
  {
    World world(tmp.path());
    SaveDataController& made = SaveDataController::instance();
    EXPECT_EQ(made.object().name, "SaveDataController");
    EXPECT_EQ(&SaveDataController::instance(), &made);
  }
  // A fresh engine is needed, since the first one already has the controller that instance() made.
  // Here the component sits on an object of another name, so the lookup can't depend on the
  // object's name.
  World world(tmp.path());
  Object& holder = world.engine().CreateObject("Persistence");
  auto& placed = holder.AddComponent<SaveDataController>();
  EXPECT_EQ(&SaveDataController::instance(), &placed);
}

TEST(SaveFile, TheControllerItMadeLivesOnAcrossSceneLoads) {
  TempFolder tmp;
  World world(tmp.path());
  world.engine().RegisterScene("Loading", [](Engine&) {});
  world.engine().RegisterScene("Game", [](Engine&) {});
  world.engine().LoadScene("Loading");
  SaveDataController& made = SaveDataController::instance();
  int gathered = 0;
  // The counter shows that the binding survives the scene change too. The address alone would not
  // prove it, as a new object could be given the same one.
  made.BindState({[&] {
                    ++gathered;
                    return GameDefaults();
                  },
                  [](const SaveData&) {}, [] { return 0; }, kRules});
  world.engine().LoadScene("Game");
  world.engine().Frame(1.0f / 60);
  EXPECT_EQ(&SaveDataController::instance(), &made);
  EXPECT_TRUE(SaveDataController::instance().SaveUserData());
  EXPECT_EQ(gathered, 1);
}

TEST(SaveFile, BoundGameStateIsGatheredAndApplied) {
  TempFolder tmp;
  World world(tmp.path());
  SaveData game = GameDefaults();
  int applied = 0;
  // The callbacks are, in order: gather the state, apply a loaded record, and give the stored
  // balance. The calls without a record use them, so the test changes only its own game variable
  // and never passes a record in.
  world.controller().BindState({[&] { return game; },
                                [&](const SaveData& d) {
                                  game = d;
                                  ++applied;
                                },
                                [&] { return game.dia; }, kRules});
  EXPECT_EQ(world.controller().LoadUserData().status, LoadStatus::FirstRun);
  EXPECT_EQ(applied, 1);
  // GameDefaults leaves commonBall unset, so the {0} can have arrived only through the apply
  // callback.
  EXPECT_EQ(game.commonBall, std::vector<int>{0});
  game.level = 5;
  EXPECT_TRUE(world.controller().SaveUserData());
  EXPECT_EQ(DecryptedSave(tmp.path())["saveDatasObj"][0]["level"], 5);
  // No balance is passed, so the log takes it from the third callback: 0 - 318264 = -318264, as
  // checked below.
  EXPECT_TRUE(world.controller().SaveUserLog("none", 999, 0, "login", 0));
  std::optional<std::string> log =
      SaveDataController::Decrypt(ReadFile(tmp.path() / "other/promo.json"), kKey1);
  ASSERT_TRUE(log.has_value());
  EXPECT_NE(log->find("\"dia\":-318264"), std::string::npos) << *log;
}

TEST(SaveFile, WithoutBoundStateTheCallsSayWhyAndWriteNothing) {
  TempFolder tmp;
  World world(tmp.path());
  EXPECT_EQ(world.controller().LoadUserData().status, LoadStatus::Unavailable);
  EXPECT_FALSE(world.controller().SaveUserData());
  EXPECT_FALSE(world.controller().SaveUserLog("none", 999, 0, "quit", 0));
  // One line for each of the three refused calls.
  EXPECT_EQ(world.log().Count("no game state is bound"), 3);
  // Not even the "ad" or "other" folder may be created, so the refusal has to come before any file
  // work.
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

}  // namespace
}  // namespace cf::test
