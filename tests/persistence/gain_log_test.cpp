// The gain log and the decoy files: one encrypted record per gain, one chunk per decoy file after
// it, and earlier records never lost to a failed append.
#include "tests/persistence/save_fixture.h"

namespace cf::test {
namespace {

// Splits a run of Base64 chunks with no separator: each chunk ends at its padding.
std::vector<std::string> Chunks(const std::string& text) {
  // The end test looks one character ahead, so "QQ==QUI=" splits into "QQ==" and "QUI=": the first
  // '=' of a pair does not end a chunk. This needs padded chunks. A cipher text whose byte count
  // divides by 3, such as 48 bytes, has no '=' and would run into the one after it.
  std::vector<std::string> chunks;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    current += text[i];
    bool end = text[i] == '=' && (i + 1 == text.size() || text[i + 1] != '=');
    if (end) {
      chunks.push_back(current);
      current.clear();
    }
  }
  // An unpadded tail is kept as a chunk of its own, so a record torn part-way raises the count
  // instead of vanishing.
  if (!current.empty()) chunks.push_back(current);
  return chunks;
}

// The order matters: the tests take the text length (5 + index) and the key from the position in
// this list, with kKey for the first two and kKey1 for the third.
const char* kDecoys[] = {"ad/ad_cash.json", "global/global.json", "other/analytics.json"};

// A text of 5 to 7 characters is padded to one 16-byte block. Sixteen bytes are five Base64 groups
// of three and one byte over, so 6 * 4 = 24 characters ending in "==".
void ExpectDecoyChunk(const std::string& chunk, size_t length, const std::string& key) {
  EXPECT_EQ(chunk.size(), 24u);
  EXPECT_EQ(chunk.substr(22), "==");
  std::optional<std::string> plain = SaveDataController::Decrypt(chunk, key);
  // ASSERT leaves only this helper, which keeps the next line from reading an empty optional; the
  // calling test goes on.
  ASSERT_TRUE(plain.has_value()) << chunk;
  EXPECT_EQ(plain->size(), length);
  EXPECT_EQ(plain->find_first_not_of(SaveDataController::strPool), std::string::npos) << *plain;
}

// The expected JSON is spelled out instead of being built with ToJson, so a change in key order or
// number form shows here. The hour is written on a 12-hour clock: the same default clock gives
// 150405 in the names of set-aside saves.
TEST(GainLog, AFirstStartWritesTheLoginRecordAndOneChunkPerDecoy) {
  TempFolder tmp;
  World world(tmp.path());
  world.controller().LoadUserData(GameDefaults(), kRules);
  // A balance is stored with kChangeNum taken off, so 0 dia is -318264 in the record.
  ASSERT_TRUE(world.controller().SaveUserLog("none", 999, 0, "login", 0, -kChangeNum));
  EXPECT_EQ(world.ErrorsAndWarnings(), 0);

  const std::string log = ReadFile(tmp.path() / "other/promo.json");
  EXPECT_EQ(log, SaveDataController::Encrypt("{\"gainDate\":\"2021/05/03 03:04:05\",\"gainType\":\"none\","
                                             "\"shopIndex\":999,\"amount\":0,\"gainPath\":\"login\","
                                             "\"diaSpent\":0,\"dia\":-318264}",
                                             kKey1));
  const std::string keys[] = {kKey, kKey, kKey1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kDecoys[i]);
    const std::string decoy = ReadFile(tmp.path() / kDecoys[i]);
    EXPECT_EQ(decoy.size(), 24u);
    ExpectDecoyChunk(decoy, 5 + i, keys[i]);
  }
}

TEST(GainLog, RecordsAndChunksFollowOneAnotherWithNothingBetween) {
  TempFolder tmp;
  World world(tmp.path());
  struct Entry {
    const char* type;
    int index, amount;
    const char* path;
    int diaSpent, storedDia;
  } entries[] = {
      {"ball", 17, 1, "ballshopPurchase", 300, 200 - kChangeNum},
      {"dia", 999, 0, "ticketevent", 0, 200 - kChangeNum},
      {"uniqueball", 5, 1, "uniball5", 0, 200 - kChangeNum},
  };
  // Each record is encrypted by itself and the results are joined. A log that was decrypted,
  // extended and encrypted again as one text would not match.
  std::string expected;
  for (const Entry& e : entries) {
    // A second passes before each call, so the three records carry different stamps. The clock
    // then stands still, and the expected record built after the call reads the same time.
    world.clock().Advance(1);
    ASSERT_TRUE(world.controller().SaveUserLog(e.type, e.index, e.amount, e.path, e.diaSpent, e.storedDia));
    expected += SaveDataController::Encrypt(ToJson(SaveLog{FormatStamp(world.clock().Now()), e.type, e.index,
                                                           e.amount, e.path, e.diaSpent, e.storedDia}),
                                            kKey1);
  }
  EXPECT_EQ(ReadFile(tmp.path() / "other/promo.json"), expected);
  const std::string keys[] = {kKey, kKey, kKey1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(kDecoys[i]);
    const std::string decoy = ReadFile(tmp.path() / kDecoys[i]);
    EXPECT_EQ(decoy.size(), 24u * 3);
    std::vector<std::string> chunks = Chunks(decoy);
    ASSERT_EQ(chunks.size(), 3u);
    for (const std::string& c : chunks) ExpectDecoyChunk(c, 5 + i, keys[i]);
  }
}

// The clock is not moved between the 40 calls, so the variety must come from the draws themselves
// and not from a new time.
TEST(GainLog, DecoysDrawFromTheWholeAlphabet) {
  TempFolder tmp;
  World world(tmp.path());
  std::string seen;
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(world.controller().SaveUserLog("none", 999, 0, "login", 0, 0));
  for (const std::string& c : Chunks(ReadFile(tmp.path() / "other/analytics.json")))
    seen += SaveDataController::Decrypt(c, kKey1).value_or("");
  // The third decoy holds 5 + 2 = 7 characters per chunk. A chunk that fails to decrypt adds
  // nothing to the text, so it shows up here as a short total.
  EXPECT_EQ(seen.size(), 40u * 7);
  // 280 draws from 36 characters: each shows up (a fixed seed from the set clock).
  for (char ch : std::string(SaveDataController::strPool)) EXPECT_NE(seen.find(ch), std::string::npos) << ch;
  // Records within the same second still get different decoys.
  std::vector<std::string> chunks = Chunks(ReadFile(tmp.path() / "ad/ad_cash.json"));
  // Equal texts encrypt equally under one key, so two different chunks prove two different texts.
  EXPECT_NE(chunks[0], chunks[1]);
}

// breakFolder runs after two good appends. With diskFull it does nothing, and the failure comes
// from a file size limit around the third append.
struct AppendFailure {
  const char* name;
  std::function<void(const fs::path&)> breakFolder;
  bool diskFull = false;
};

TEST(GainLog, AFailedAppendKeepsEarlierRecordsAndWritesNoDecoy) {
  const AppendFailure cases[] = {
      {"the disk fills part-way through the record", [](const fs::path&) {}, true},
      {"the log's place is taken by a folder",
       [](const fs::path& d) {
         // The log is moved away first, because a folder cannot be made where a file of that name
         // stands.
         fs::rename(d / "other/promo.json", d / "old-promo.json");
         fs::create_directories(d / "other/promo.json");
       }},
      {"the folder \"other\" is a file",
       [](const fs::path& d) {
         // This takes away the log and the third decoy together; the other two decoys stay in
         // place and are still compared.
         fs::rename(d / "other", d / "old-other");
         WriteFile(d / "other", "a file where the folder should be");
       }},
  };
  for (const AppendFailure& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder tmp;
    World world(tmp.path());
    ASSERT_TRUE(world.controller().SaveUserLog("none", 999, 0, "login", 0, 0));
    ASSERT_TRUE(world.controller().SaveUserLog("dia", 999, 20, "dailybonus", 0, 20));
    c.breakFolder(tmp.path());
    const fs::path logFile = tmp.path() / "other/promo.json";
    const std::string logBefore = fs::is_regular_file(logFile) ? ReadFile(logFile) : "";
    std::string decoysBefore[3];
    // Read after the folder is broken, so a decoy that is gone counts as empty here and is skipped
    // in the comparison below.
    for (int i = 0; i < 3; ++i)
      decoysBefore[i] = fs::is_regular_file(tmp.path() / kDecoys[i]) ? ReadFile(tmp.path() / kDecoys[i]) : "";
    // Drops the lines of the set-up, so the single warning counted below belongs to the failed
    // append.
    world.log().Clear();

    bool written;
    if (c.diskFull) {
      // Room for a few bytes more: the record is torn part-way, as on a full disk.
      FileSizeLimit full(logBefore.size() + 10);
      // The limit lives in this block only. It must end before the append further down, which
      // grows the log beyond it.
      written = world.controller().SaveUserLog("ball", 4, 1, "ballshopPurchase", 300, -280);
    } else {
      written = world.controller().SaveUserLog("ball", 4, 1, "ballshopPurchase", 300, -280);
    }
    EXPECT_FALSE(written);
    // One report for the whole call: the decoys are not tried after the failed record, so they add
    // no warnings of their own.
    EXPECT_EQ(world.ErrorsAndWarnings(), 1);
    EXPECT_EQ(world.log().Count("the gain-log record \"ball\" from \"ballshopPurchase\" was not written"), 1);
    if (fs::is_regular_file(logFile)) {
      EXPECT_EQ(ReadFile(logFile), logBefore) << "the torn tail is cut off";
      // Two records were written before the failure; leftover bytes of the third would count as a
      // third chunk.
      EXPECT_EQ(Chunks(ReadFile(logFile)).size(), 2u);
    }
    for (int i = 0; i < 3; ++i)
      if (fs::is_regular_file(tmp.path() / kDecoys[i])) {
        EXPECT_EQ(ReadFile(tmp.path() / kDecoys[i]), decoysBefore[i]) << "no decoy after a failed record";
      }

    // Appending goes on once there is room again.
    if (c.diskFull) {
      ASSERT_TRUE(world.controller().SaveUserLog("quit", 999, 0, "quit", 0, -280));
      EXPECT_EQ(Chunks(ReadFile(logFile)).size(), 3u);
      EXPECT_EQ(ReadFile(logFile).substr(0, logBefore.size()), logBefore);
    }
  }
}

TEST(GainLog, AFailedDecoyIsReportedAndTheOthersAreStillWritten) {
  TempFolder tmp;
  World world(tmp.path());
  WriteFile(tmp.path() / "global", "a file where the folder should be");
  // The result is false although the record was written, so a caller cannot take false to mean
  // that the gain is missing from the log.
  EXPECT_FALSE(world.controller().SaveUserLog("none", 999, 0, "login", 0, 0));
  EXPECT_EQ(world.ErrorsAndWarnings(), 1);
  EXPECT_EQ(world.log().Count("a decoy file was not written"), 1);
  EXPECT_EQ(Chunks(ReadFile(tmp.path() / "other/promo.json")).size(), 1u) << "the record itself is kept";
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_cash.json").size(), 24u);
  // The blocked decoy is the middle one of the three, so this file shows that the writing goes on
  // after a failure.
  EXPECT_EQ(ReadFile(tmp.path() / "other/analytics.json").size(), 24u);
}

}  // namespace
}  // namespace cf::test
