#include "engine/core/decimal.h"

#include <charconv>
#include <cmath>

namespace cf {

namespace {

template <class T>
bool Parse(std::string_view text, T& out) {
  T value{};
  // The general format takes no "0x"; nan and infinity are spelled out and refused below.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool ReadDecimal(std::string_view text, double& out) {
  return Parse(text, out);
}

bool ReadDecimal(std::string_view text, float& out) {
  return Parse(text, out);
}

}  // namespace cf
