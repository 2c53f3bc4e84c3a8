/*
 * Converts shots between text and drags and loads the list of known shots from JSON. LoadSolutions
 * reads each entry's text with Shot::Parse, and KnownShotFor searches such a list. Malformed text
 * or JSON is reported, not thrown, so a caller can receive a short or empty list.
 */
#include "playfield/solutions.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/decimal.h"
#include "engine/core/log.h"

namespace cf {

std::optional<Shot> Shot::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Shot> {
    if (error) *error = why;
    return std::nullopt;
  };
  const size_t at = text.find('@');
  // Without '@', at is npos and substr takes the whole text; "10,-300@2" gives the drag "10,-300"
  // and leaves "2" for the time.
  const std::string drag = text.substr(0, at);
  const size_t comma = drag.find(',');
  double dx = 0, dy = 0;
  if (comma == std::string::npos || !ReadDecimal(drag.substr(0, comma), dx) ||
      !ReadDecimal(drag.substr(comma + 1), dy))
    return fail("a shot is DX,DY in pixels, optionally @T in seconds, not \"" + text + "\"");
  Shot shot;
  shot.drag = Vec2(static_cast<float>(dx), static_cast<float>(dy));
  if (at != std::string::npos) {
    double t = 0;
    if (!ReadDecimal(text.substr(at + 1), t) || t < 0 || t > 600)
      return fail("a shot's launch moment @T is seconds from 0 to 600, not \"" + text.substr(at + 1) + "\"");
    shot.pressAt = t;
  }
  return shot;
}

std::string Shot::ToText() const {
  char out[96];
  // A pressAt of 0 drops the suffix, so "5,6@0" comes back as "5,6"; %g keeps six significant
  // digits.
  if (pressAt > 0)
    std::snprintf(out, sizeof out, "%g,%g@%g", drag.x, drag.y, pressAt);
  else
    std::snprintf(out, sizeof out, "%g,%g", drag.x, drag.y);
  return out;
}

std::filesystem::path SolutionsFile(const std::filesystem::path& resources) {
  return resources / "Data" / "solutions.json";
}

std::vector<KnownShot> LoadSolutions(const std::filesystem::path& file, Log& log) {
  std::vector<KnownShot> shots;
  std::ifstream in(file);
  if (!in) {
    log.Warning("solutions: " + file.string() + " cannot be read; no level has a known shot");
    return shots;
  }
  // With exceptions off, broken JSON yields a discarded value, which is not an array and so takes
  // the warning below.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_array()) {
    log.Warning("solutions: " + file.string() + " is not a JSON list of shots; no level has a known shot");
    return shots;
  }
  for (size_t i = 0; i < json.size(); ++i) {
    const nlohmann::json& entry = json[i];
    std::string why = "it needs a \"level\" from 1 and a \"shot\"";
    // Presence and type are tested before each get, which would throw on a wrong type; the upper
    // bound keeps the cast to int in range.
    if (entry.is_object() && entry.contains("level") && entry["level"].is_number_integer() &&
        entry["level"].get<long long>() >= 1 && entry["level"].get<long long>() <= 1'000'000 &&
        entry.contains("shot") && entry["shot"].is_string()) {
      // Parse overwrites why only when it fails, so the warning gives either its reason or the
      // general one above.
      if (auto shot = Shot::Parse(entry["shot"].get<std::string>(), &why)) {
        shots.push_back({static_cast<int>(entry["level"].get<long long>()), *shot});
        continue;
      }
    }
    log.Warning("solutions: entry " + std::to_string(i + 1) + " of " + file.string() +
                " is left out: " + why);
  }
  return shots;
}

std::optional<Shot> KnownShotFor(const std::vector<KnownShot>& shots, int level) {
  // When a level is listed twice, the earlier entry wins.
  for (const KnownShot& k : shots)
    if (k.level == level) return k.shot;
  return std::nullopt;
}

}  // namespace cf
