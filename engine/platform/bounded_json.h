#pragma once
// JSON text read with a bound on how deep its arrays and objects may nest.
//
// The parser itself loops rather than recursing, but much of what is done with a value afterwards
// recurses (printing it, copying it, comparing it), and a value nested tens of thousands deep would
// overflow the stack there. A first pass over the text only counts how deep it nests and stops at
// the first array or object deeper than the bound, so nothing that deep is ever built; the value is
// then read in a second, ordinary pass. (The parser's callback could refuse deep values too, but it
// looks through the whole enclosing array after every value, which makes a level of n records take
// n² steps to read.)
//
// Include this only in files that serialise: nlohmann-json is slow to compile.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace cf {

enum class JsonText {
  Read,     // the value was read
  NotJson,  // the text is not JSON
  TooDeep,  // an array or object lies deeper than the bound; nothing was read
};

namespace bounded_json_detail {

// Follows the parse without building anything, and stops it where it nests too deep.
template <class Json>
class DepthCheck : public nlohmann::json_sax<Json> {
 public:
  using Sax = nlohmann::json_sax<Json>;
  explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(typename Sax::number_integer_t) override { return true; }
  bool number_unsigned(typename Sax::number_unsigned_t) override { return true; }
  bool number_float(typename Sax::number_float_t, const typename Sax::string_t&) override { return true; }
  bool string(typename Sax::string_t&) override { return true; }
  bool binary(typename Sax::binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(typename Sax::string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    notJson_ = true;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool notJson() const { return notJson_; }

 private:
  bool Open() {
    if (++depth_ > maxDepth_) tooDeep_ = true;
    return !tooDeep_;
  }
  bool Close() {
    --depth_;
    return true;
  }

  int maxDepth_;
  int depth_ = 0;
  bool tooDeep_ = false, notJson_ = false;
};

}  // namespace bounded_json_detail

// The value of the text, or a discarded value with *outcome saying why. maxDepth counts the arrays
// and objects around a value, the outermost one included: {"a":[1]} nests 2 deep.
template <class Json>
Json ParseBoundedJson(std::string_view text, int maxDepth, JsonText* outcome) {
  bounded_json_detail::DepthCheck<Json> check(maxDepth);
  Json::sax_parse(text, &check, Json::input_format_t::json, /*strict=*/true);
  if (check.tooDeep()) {
    *outcome = JsonText::TooDeep;
    return Json(Json::value_t::discarded);
  }
  if (check.notJson()) {
    *outcome = JsonText::NotJson;
    return Json(Json::value_t::discarded);
  }
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  *outcome = value.is_discarded() ? JsonText::NotJson : JsonText::Read;
  return value;
}

}  // namespace cf
