#pragma once
// JSON text read with a bound on how deep its arrays and objects may nest.
//
// The parser itself loops rather than recursing, but much of what is done with a value afterwards
// recurses (printing it, copying it, comparing it), and a value nested tens of thousands deep would
// overflow the stack there. The parse stops at the first array or object deeper than the bound, so
// nothing that deep is ever built, and the memory of the parse stays bounded too.
//
// Include this only in files that serialise: nlohmann-json is slow to compile.
#include <nlohmann/json.hpp>
#include <string_view>

namespace cf {

enum class JsonText {
  Read,     // the value was read
  NotJson,  // the text is not JSON
  TooDeep,  // an array or object lies deeper than the bound; nothing was read
};

// The value of the text, or a discarded value with *outcome saying why. maxDepth counts the arrays
// and objects around a value, the outermost one included: {"a":[1]} nests 2 deep.
template <class Json>
Json ParseBoundedJson(std::string_view text, int maxDepth, JsonText* outcome) {
  struct TooDeep {};
  auto bound = [maxDepth](int depth, typename Json::parse_event_t event, Json&) {
    // depth is the number of arrays and objects already open around this one.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= maxDepth)
      throw TooDeep{};
    return true;
  };
  try {
    Json value = Json::parse(text, bound, /*allow_exceptions=*/false);
    *outcome = value.is_discarded() ? JsonText::NotJson : JsonText::Read;
    return value;
  } catch (const TooDeep&) {
    *outcome = JsonText::TooDeep;
    return Json(Json::value_t::discarded);
  }
}

}  // namespace cf
