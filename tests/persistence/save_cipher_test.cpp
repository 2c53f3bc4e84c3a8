// The cipher and the JSON form of the files, checked against OpenSSL's own command-line tool.
#include <climits>
#include <nlohmann/json.hpp>

#include "tests/persistence/save_fixture.h"

namespace cf::test {
namespace {

// A text of 15 bytes gives one block of 16 bytes and 4 * (18 / 3) = 24 characters. A text of 16
// bytes gets a whole block of padding: 32 bytes, and 4 * (34 / 3) = 44 characters, with
// whole-number division.
size_t Base64LengthOfCipher(size_t plainBytes) {
  size_t cipher = (plainBytes / 16 + 1) * 16;  // PKCS#7 always adds 1 to 16 bytes
  return 4 * ((cipher + 2) / 3);
}

// The lengths 0, 1, 5, 15, 16 and 17 lie on both sides of the block size, where padding goes wrong
// first. The others bring multi-byte characters, quotes and a line break, and a text of many
// blocks.
const std::string kTexts[] = {
    "",
    "a",
    "abcde",
    "fifteen chars!!",
    "exactly 16 bytes",
    "seventeen bytes!!",
    "dia \xE3\x83\x80\xE3\x82\xA4\xE3\x83\xA4 \"quoted\"\n",
    std::string(1000, 'x'),
};

// Equal output for equal input is a rule other tests build on: they compare a file with a fresh
// Encrypt of the expected text, which a random salt or start vector would break.
TEST(SaveCipher, RoundTripsAndEqualTextsEncryptEqually) {
  for (const std::string& key : {kKey, kKey1}) {
    for (const std::string& text : kTexts) {
      SCOPED_TRACE(text.substr(0, 20));
      std::string once = SaveDataController::Encrypt(text, key);
      EXPECT_EQ(once, SaveDataController::Encrypt(text, key));
      EXPECT_EQ(once.size(), Base64LengthOfCipher(text.size()));
      EXPECT_EQ(SaveDataController::Decrypt(once, key), text);
    }
  }
  EXPECT_NE(SaveDataController::Encrypt("same", kKey), SaveDataController::Encrypt("same", kKey1));
}

// A round trip alone would also pass with a cipher that is wrong in the same way both ways. The
// outside tool settles the format, once for each direction.
TEST(SaveCipher, SameBytesAsTheOpenSslCommandLine) {
  TempFolder tmp;
  for (const std::string& key : {kKey, kKey1}) {
    for (const std::string& text : kTexts) {
      SCOPED_TRACE(text.substr(0, 20));
      WriteFile(tmp.path() / "plain", text);
      std::optional<std::string> theirs = OpenSslEnc(false, key, tmp.path() / "plain", tmp.path() / "cipher");
      ASSERT_TRUE(theirs.has_value()) << "openssl enc failed";
      EXPECT_EQ(SaveDataController::Encrypt(text, key), *theirs);
      // And the tool reads ours back.
      WriteFile(tmp.path() / "ours", SaveDataController::Encrypt(text, key));
      // A failed run of the tool gives an empty optional, which equals no text, not even the empty
      // one, so it fails here without a check of its own.
      EXPECT_EQ(OpenSslEnc(true, key, tmp.path() / "ours", tmp.path() / "back"), text);
    }
  }
}

// Each case pairs a key with another spelling of the same 16 bytes, and equal cipher texts show
// that the two are treated as one key. The zero bytes are built with an explicit length, because a
// plain literal would end at the first of them.
TEST(SaveCipher, KeyMaterialIsTheFirstSixteenBytesZeroPadded) {
  struct Case {
    const char* name;
    std::string key, same;
  } cases[] = {
      {"a longer key uses its first 16 bytes", "0123456789abcdefTHE-REST", "0123456789abcdef"},
      {"cut in the middle of a UTF-8 character",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"a shorter key is padded with zero bytes", "abc", std::string("abc\0\0\0", 6)},
      {"the 15-character key's sixteenth byte is 0", kKey, kKey + std::string(1, '\0')},
  };
  const std::string text = "{\"saveDatasObj\":[]}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveDataController::Encrypt(text, c.key), SaveDataController::Encrypt(text, c.same));
  }
  // The seventeenth byte does not count, the sixteenth does.
  EXPECT_EQ(SaveDataController::Encrypt(text, "0123456789abcdefA"),
            SaveDataController::Encrypt(text, "0123456789abcdefB"));
  EXPECT_NE(SaveDataController::Encrypt(text, "0123456789abcdeA"),
            SaveDataController::Encrypt(text, "0123456789abcdeB"));
}

// The good text is 19 bytes long, so its cipher is 32 bytes, or 44 characters with one '='.
// Without its last four characters it is still valid Base64, but of 30 bytes, which is not a whole
// number of blocks. "QUJDREVGR0g=" likewise decodes to 8 bytes.
TEST(SaveCipher, DecryptRefusesWhatIsNotOurCipherText) {
  const std::string good = SaveDataController::Encrypt("{\"saveDatasObj\":[]}", kKey);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not Base64", "this is not base64!!"},
      {"a group cut short", good.substr(0, good.size() - 1)},
      {"padding in the middle", "QU=DQUJD"},
      {"too much padding", "Q==="},
      {"whole blocks missing their tail", good.substr(0, good.size() - 4)},
      {"Base64 of a length that is not whole blocks", "QUJDREVGR0g="},
      {"line breaks inside", good.substr(0, 8) + "\n" + good.substr(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(SaveDataController::Decrypt(c.text, kKey).has_value());
  }
  // Bad padding is the usual sign of a wrong key, but by chance a wrong key can leave padding that
  // looks right. Text and keys are fixed here, so the outcome is the same in each run; another
  // text could behave differently.
  EXPECT_FALSE(SaveDataController::Decrypt(good, kKey1).has_value()) << "the wrong key";
}

TEST(SaveJson, SaveFileKeysInOrderCompact) {
  SaveData d;
  d.saveDate = "2021/05/03 03:04:05";
  d.level = 7;
  // Stands for 264 dia, since 318264 is taken off before storing.
  d.dia = -318000;
  d.ticket = 1;
  d.domino = {0, 3};
  d.commonBall = {0, 5};
  d.uniqueBall = {2};
  d.notHaveCommonBall = {1, 2};
  d.dailyBonusCounter = 4;
  d.gainDates = {kFirstRunClaimDate, "2021/05/02 09:00:00"};
  d.rewardCounter = 3;
  d.ticketEventCounter = 2;
  d.music = true;
  d.sound = false;
  d.haptic = true;
  d.currentBallIndex = 26;
  d.currentDominoIndex = 3;
  // A record with nothing set shows that zeros, false and empty lists are written out and not left
  // away. Reading depends on this, because it refuses a record that lacks a key.
  SaveData empty;
  EXPECT_EQ(
      ToJson(SaveList{{d, empty}}),
      "{\"saveDatasObj\":[{\"saveDate\":\"2021/05/03 03:04:05\",\"level\":7,\"dia\":-318000,\"ticket\":1,"
      "\"domino\":[0,3],\"commonBall\":[0,5],\"uniqueBall\":[2],\"notHaveCommonBall\":[1,2],"
      "\"dailyBonusCounter\":4,\"gainDates\":[\"01/01/0001 00:00:01\",\"2021/05/02 09:00:00\"],"
      "\"rewardCounter\":3,\"ticketEventCounter\":2,\"music\":true,\"sound\":false,\"haptic\":true,"
      "\"currentBallIndex\":26,\"currentDominoIndex\":3},"
      "{\"saveDate\":\"\",\"level\":0,\"dia\":0,\"ticket\":0,\"domino\":[],\"commonBall\":[],\"uniqueBall\":["
      "],"
      "\"notHaveCommonBall\":[],\"dailyBonusCounter\":0,\"gainDates\":[],\"rewardCounter\":0,"
      "\"ticketEventCounter\":0,\"music\":false,\"sound\":false,\"haptic\":false,\"currentBallIndex\":0,"
      "\"currentDominoIndex\":0}]}");
  EXPECT_EQ(ToJson(SaveList{}), "{\"saveDatasObj\":[]}");
  // The order is turned round here, so a reader that took the first record would return the empty
  // one.
  EXPECT_EQ(LastRecordFromJson(ToJson(SaveList{{empty, d}})), d);
}

TEST(SaveJson, GainLogRecordKeysInOrderCompact) {
  SaveLog log{"2021/05/03 03:04:05", "ball", 5, 1, "ballshopPurchase", 300, -317400};
  EXPECT_EQ(ToJson(log),
            "{\"gainDate\":\"2021/05/03 03:04:05\",\"gainType\":\"ball\",\"shopIndex\":5,\"amount\":1,"
            "\"gainPath\":\"ballshopPurchase\",\"diaSpent\":300,\"dia\":-317400}");
}

// The JSON is edited after ToJson wrote it, so the record is complete except for the change under
// test.
TEST(SaveJson, ReadingTakesTheLastRecordIgnoresUnknownKeysAndRefusesMissingOnes) {
  SaveData first = GameDefaults(), last = GameDefaults();
  last.level = 9;
  last.dia = -5;
  last.gainDates = {"2021/05/02 09:00:00"};
  auto json = nlohmann::ordered_json::parse(ToJson(SaveList{{first, last}}));
  json["other"] = 1;
  // This first record lacks nearly all keys and would be refused if it were read.
  json["saveDatasObj"][0] = {{"level", 3}};  // only the last record is read
  json["saveDatasObj"][1]["extra"] = {1, 2};
  EXPECT_EQ(LastRecordFromJson(json.dump()), last);

  // The game always writes all seventeen keys: a record without one of them is not its record.
  for (auto it = json["saveDatasObj"][1].begin(); it != json["saveDatasObj"][1].end(); ++it) {
    // "extra" is no key of the record, so taking it out would still leave a readable one.
    if (it.key() == "extra") continue;
    // Each round erases from a fresh copy. One key is missing at a time, and the iterator over the
    // original stays valid.
    auto lacking = json;
    lacking["saveDatasObj"][1].erase(it.key());
    std::string why;
    EXPECT_FALSE(LastRecordFromJson(lacking.dump(), &why)) << it.key();
    EXPECT_EQ(why, "\"" + it.key() + "\" is missing");
  }
}

// The real balance is the stored one plus 318264 and may run from 0 to 2147483647. The largest
// stored value is therefore 2147165383. One more stands for 2147483648, so the sum has to be
// worked out in more than 32 bits for the message to come out right.
TEST(SaveJson, ARecordBeyondWhatTheGameReachesIsOutOfReach) {
  struct Case {
    int level, dia;
    const char* why;  // nullptr: within reach
  } cases[] = {
      {1, -kChangeNum, nullptr},
      {kRules.highestLevel, INT32_MAX - kChangeNum, nullptr},
      {0, 0, "the level 0 lies outside 1 to 1000000"},
      {-2147483647 - 1, 0, "the level -2147483648 lies outside 1 to 1000000"},
      {kRules.highestLevel + 1, 0, "the level 1000001 lies outside 1 to 1000000"},
      {5, -kChangeNum - 1, "the stored balance -318265 stands for -1 dia, which the game never reaches"},
      {5, INT32_MAX - kChangeNum + 1,
       "the stored balance 2147165384 stands for 2147483648 dia, which the game never reaches"},
  };
  for (const Case& c : cases) {
    SaveData d = GameDefaults();
    d.level = c.level;
    d.dia = c.dia;
    std::optional<std::string> why = OutOfReach(d, kRules);
    // A missing reason is turned into a text on both sides, so a wrongly refused record fails as
    // clearly as a wrongly accepted one.
    EXPECT_EQ(why.value_or("(within reach)"), c.why ? c.why : "(within reach)") << c.level << " " << c.dia;
  }
}

}  // namespace
}  // namespace cf::test
