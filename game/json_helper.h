#pragma once
// JsonHelper: an array of plain records in and out of JSON through the wrapper object whose one key,
// "items", holds the array. A record type provides, found by argument-dependent lookup:
//   void WriteRecord(nlohmann::ordered_json& out, const T& record);
//   bool ReadRecord(const nlohmann::json& in, T& record, std::vector<std::string>& faults);
// ReadRecord gives false for a record too damaged to use; it is left out.
// Include this only in files that serialise: nlohmann-json is slow to compile.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/bounded_json.h"

namespace cf {

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> items;
  };

  // A level file nests four deep (the wrapper, its array, a record, a vector in it); the bound
  // leaves room for keys a later tool may add and keeps every walk of a value shallow.
  static constexpr int kMaxDepth = 32;

  // The records of the wrapper object in the text. Text that is not such an object, or that nests
  // deeper than kMaxDepth, gives no records; every problem found (the text, the wrapper, a record,
  // a value) adds one line to faults.
  template <class T>
  static std::vector<T> FromJson(const std::string& json, std::vector<std::string>* faults = nullptr) {
    std::vector<std::string> scratch;
    std::vector<std::string>& out = faults ? *faults : scratch;
    Wrapper<T> wrapper;
    JsonText outcome = JsonText::Read;
    nlohmann::json doc = ParseBoundedJson<nlohmann::json>(json, kMaxDepth, &outcome);
    if (outcome == JsonText::TooDeep) {
      out.push_back("the text nests deeper than " + std::to_string(kMaxDepth) + " levels");
      return {};
    }
    if (outcome != JsonText::Read) {
      out.push_back("the text is not JSON");
      return {};
    }
    if (!doc.is_object() || !doc.contains("items")) {
      out.push_back("the text has no \"items\" array");
      return {};
    }
    const nlohmann::json& items = doc["items"];
    if (!items.is_array()) {
      out.push_back("\"items\" is not an array");
      return {};
    }
    wrapper.items.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      if (!items[i].is_object()) {
        out.push_back("record " + std::to_string(i) + " is not an object; skipped");
        continue;
      }
      std::vector<std::string> recordFaults;
      T record{};
      const bool usable = ReadRecord(items[i], record, recordFaults);
      for (auto& f : recordFaults) out.push_back("record " + std::to_string(i) + ": " + f);
      if (usable) wrapper.items.push_back(std::move(record));
    }
    return std::move(wrapper.items);
  }

  // The wrapper's JSON text: compact, or laid out over several lines when prettyPrint is set.
  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    Wrapper<T> wrapper{array};
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    nlohmann::ordered_json& items = doc["items"] = nlohmann::ordered_json::array();
    for (const T& record : wrapper.items) {
      nlohmann::ordered_json one = nlohmann::ordered_json::object();
      WriteRecord(one, record);
      items.push_back(std::move(one));
    }
    return prettyPrint ? doc.dump(4) : doc.dump();
  }
};

}  // namespace cf
