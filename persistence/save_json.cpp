// The JSON form of the save record and the gain-log record, with ordered keys so the files keep
// their key order.
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/bounded_json.h"
#include "persistence/save_data.h"

namespace cf {

namespace {

using Json = nlohmann::ordered_json;

// The order of these lines is the key order in the file, since ordered_json keeps insertion order.
// LastRecordFromJson looks up the same seventeen names and refuses a record that lacks one, so a
// key added in both places turns away saves written before it.
Json RecordJson(const SaveData& d) {
  Json j = Json::object();
  j["saveDate"] = d.saveDate;
  j["level"] = d.level;
  j["dia"] = d.dia;
  j["ticket"] = d.ticket;
  j["domino"] = d.domino;
  j["commonBall"] = d.commonBall;
  j["uniqueBall"] = d.uniqueBall;
  j["notHaveCommonBall"] = d.notHaveCommonBall;
  j["dailyBonusCounter"] = d.dailyBonusCounter;
  j["gainDates"] = d.gainDates;
  j["rewardCounter"] = d.rewardCounter;
  j["ticketEventCounter"] = d.ticketEventCounter;
  j["music"] = d.music;
  j["sound"] = d.sound;
  j["haptic"] = d.haptic;
  j["currentBallIndex"] = d.currentBallIndex;
  j["currentDominoIndex"] = d.currentDominoIndex;
  return j;
}

// Compact, UTF-8 kept as it is; a text that is not valid UTF-8 has its bad bytes replaced
// instead of failing the whole save.
std::string Dump(const Json& j) {
  // The -1 puts the text on one line and false leaves non-ASCII characters unescaped; the
  // library's default handler would throw on a bad byte.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A save nests four deep (the wrapper, its list, a record, a list in it); anything deeper is not
// a save, and is refused before it is built.
constexpr int kMaxDepth = 16;

// Field readers for one record: each fails (with the key in the reason) when the key is missing,
// since the game always writes all seventeen, or when the value does not fit.
class RecordReader {
 public:
  // Both are only referred to, so the record must outlive the reader; error may be null.
  RecordReader(const Json& record, std::string* error) : record_(record), error_(error) {}

  // Like the other readers, writes to out only after its checks have passed.
  bool Int(const char* key, int& out) {
    const Json* v = Find(key);
    if (!v) return Fail(key, "is missing");
    std::optional<int> n = AsInt(*v);
    if (!n) return Fail(key, "is not a 32-bit whole number");
    out = *n;
    return true;
  }
  bool Bool(const char* key, bool& out) {
    const Json* v = Find(key);
    if (!v) return Fail(key, "is missing");
    if (!v->is_boolean()) return Fail(key, "is not true or false");
    out = v->get<bool>();
    return true;
  }
  bool Text(const char* key, std::string& out) {
    const Json* v = Find(key);
    if (!v) return Fail(key, "is missing");
    if (!v->is_string()) return Fail(key, "is not a text");
    out = v->get<std::string>();
    return true;
  }
  bool IntList(const char* key, std::vector<int>& out) {
    const Json* v = Find(key);
    if (!v) return Fail(key, "is missing");
    if (!v->is_array()) return Fail(key, "is not a list");
    // Gathered in a local list, so one bad entry leaves out as it was.
    std::vector<int> list;
    for (const Json& e : *v) {
      std::optional<int> n = AsInt(e);
      if (!n) return Fail(key, "holds an entry that is not a 32-bit whole number");
      list.push_back(*n);
    }
    out = std::move(list);
    return true;
  }
  bool TextList(const char* key, std::vector<std::string>& out) {
    const Json* v = Find(key);
    if (!v) return Fail(key, "is missing");
    if (!v->is_array()) return Fail(key, "is not a list");
    std::vector<std::string> list;
    for (const Json& e : *v) {
      if (!e.is_string()) return Fail(key, "holds an entry that is not a text");
      list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
  }

 private:
  // A key that is present with the value null is found, and is then turned away by the type check
  // instead of being reported as missing.
  const Json* Find(const char* key) const {
    auto it = record_.find(key);
    return it == record_.end() ? nullptr : &*it;
  }
  static std::optional<int> AsInt(const Json& v) {
    // is_number_integer is true for unsigned values too, so these are taken first: read as
    // int64_t, 18446744073709551615 would turn into -1 and pass. Here 2147483647 passes and
    // 2147483648 is refused.
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    // Negative numbers from a parsed text arrive here; -2147483648 is the lowest accepted.
    if (v.is_number_integer()) {
      auto i = v.get<int64_t>();
      if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
      return static_cast<int>(i);
    }
    // A number written with a fraction ends here even when it is whole, so 5.0 is refused just
    // like the text "5".
    return std::nullopt;
  }
  bool Fail(const char* key, const char* what) {
    if (error_) *error_ = std::string("\"") + key + "\" " + what;
    return false;
  }

  const Json& record_;
  std::string* error_;
};

}  // namespace

// An empty list gives a wrapper with an empty array, which LastRecordFromJson refuses.
std::string ToJson(const SaveList& list) {
  Json records = Json::array();
  for (const SaveData& d : list.saveDatasObj) records.push_back(RecordJson(d));
  Json j = Json::object();
  j["saveDatasObj"] = std::move(records);
  return Dump(j);
}

// diaSpent is the price paid and dia the stored balance. A gain of 20 from "dailybonus" at no cost
// has amount 20 and diaSpent 0.
std::string ToJson(const SaveLog& log) {
  Json j = Json::object();
  j["gainDate"] = log.gainDate;
  j["gainType"] = log.gainType;
  j["shopIndex"] = log.shopIndex;
  j["amount"] = log.amount;
  j["gainPath"] = log.gainPath;
  j["diaSpent"] = log.diaSpent;
  j["dia"] = log.dia;
  return Dump(j);
}

// Gives the reason a record is refused, or nothing when it passes. Both ends are allowed: with
// highestLevel 50, levels 1 and 50 pass while 0 and 51 do not.
std::optional<std::string> OutOfReach(const SaveData& record, const SaveRules& rules) {
  if (record.level < 1 || record.level > rules.highestLevel)
    return "the level " + std::to_string(record.level) + " lies outside 1 to " +
           std::to_string(rules.highestLevel);
  // The balance is dia + changeNum, worked out wide: dia may be anything a 32-bit number holds.
  const long long balance = static_cast<long long>(record.dia) + rules.changeNum;
  // A negative dia can be valid: -300 with changeNum 500 stands for 200. 2147483647 with changeNum
  // 1 gives 2147483648, which an int could not hold, and is refused.
  if (balance < 0 || balance > std::numeric_limits<int>::max())
    return "the stored balance " + std::to_string(record.dia) + " stands for " + std::to_string(balance) +
           " dia, which the game never reaches";
  return std::nullopt;
}

std::optional<SaveData> LastRecordFromJson(const std::string& text, std::string* error) {
  auto reject = [error](const std::string& why) -> std::optional<SaveData> {
    if (error) *error = why;
    return std::nullopt;
  };
  JsonText outcome = JsonText::Read;
  Json root = ParseBoundedJson<Json>(text, kMaxDepth, &outcome);
  if (outcome == JsonText::TooDeep)
    return reject("the text nests deeper than " + std::to_string(kMaxDepth) + " levels");
  if (outcome != JsonText::Read) return reject("the text is not JSON");
  if (!root.is_object()) return reject("the JSON is not an object");
  auto list = root.find("saveDatasObj");
  if (list == root.end() || !list->is_array()) return reject("there is no \"saveDatasObj\" list");
  if (list->empty()) return reject("the record list is empty");
  // Only the last record is looked at, so a malformed earlier one does not matter. The reference
  // points into root, which has to stay alive until the fields are copied.
  const Json& record = list->back();
  if (!record.is_object()) return reject("the last record is not an object");

  SaveData d;
  RecordReader r(record, error);
  bool ok =
      r.Text("saveDate", d.saveDate) && r.Int("level", d.level) && r.Int("dia", d.dia) &&
      r.Int("ticket", d.ticket) && r.IntList("domino", d.domino) && r.IntList("commonBall", d.commonBall) &&
      r.IntList("uniqueBall", d.uniqueBall) && r.IntList("notHaveCommonBall", d.notHaveCommonBall) &&
      r.Int("dailyBonusCounter", d.dailyBonusCounter) && r.TextList("gainDates", d.gainDates) &&
      r.Int("rewardCounter", d.rewardCounter) && r.Int("ticketEventCounter", d.ticketEventCounter) &&
      r.Bool("music", d.music) && r.Bool("sound", d.sound) && r.Bool("haptic", d.haptic) &&
      r.Int("currentBallIndex", d.currentBallIndex) && r.Int("currentDominoIndex", d.currentDominoIndex);
  // The && chain stopped at the first reader that failed, so error names that key. The half-filled
  // d is dropped and no caller sees a partly read record.
  if (!ok) return std::nullopt;
  return d;
}

}  // namespace cf
