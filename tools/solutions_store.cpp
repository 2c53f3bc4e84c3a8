#include "tools/solutions_store.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace cf {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

std::optional<Json> ReadArray(const std::string& path, std::string* why) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return Json::array();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    if (why) *why = "cannot read " + path;
    return std::nullopt;
  }
  Json doc = Json::parse(text.str(), nullptr, false);
  if (!doc.is_array()) {
    if (why) *why = path + " is not a JSON array of solutions";
    return std::nullopt;
  }
  return doc;
}

double Rounded(double v, double unit) {
  return std::round(v / unit) * unit;
}

}  // namespace

std::optional<std::vector<StoredSolution>> ReadSolutions(const std::string& path, std::string* why) {
  auto doc = ReadArray(path, why);
  if (!doc) return std::nullopt;
  std::vector<StoredSolution> out;
  for (const Json& e : *doc) {
    if (!e.is_object() || !e.contains("level") || !e["level"].is_number_integer() || !e.contains("shot") ||
        !e["shot"].is_string()) {
      if (why) *why = path + ": an entry without a level number and a shot: " + e.dump();
      return std::nullopt;
    }
    StoredSolution s;
    s.level = e["level"];
    s.shot = e["shot"];
    auto number = [&](const char* key) -> std::optional<double> {
      if (e.contains(key) && e[key].is_number()) return e[key].get<double>();
      return std::nullopt;
    };
    s.winShare = number("winShare");
    s.window = number("window");
    if (auto b = number("bounces")) s.bounces = static_cast<int>(*b);
    if (e.contains("perfect") && e["perfect"].is_boolean()) s.perfect = e["perfect"].get<bool>();
    if (e.contains("perfectShot") && e["perfectShot"].is_string()) s.perfectShot = e["perfectShot"];
    if (e.contains("obstacles") && e["obstacles"].is_array() && e["obstacles"].size() == 2) {
      s.obstaclesThatMatter = e["obstacles"][0].get<int>();
      s.obstacles = e["obstacles"][1].get<int>();
    }
    if (e.contains("grid") && e["grid"].is_string()) s.grid = e["grid"];
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<StoredSolution> SolutionFor(const std::vector<StoredSolution>& all, int level) {
  for (const StoredSolution& s : all)
    if (s.level == level) return s;
  return std::nullopt;
}

bool StoreSolution(const std::string& path, int level, const LevelFigures& f, std::string* why) {
  auto doc = ReadArray(path, why);
  if (!doc) return false;
  Json entry = Json::object();
  Json old = Json::object();
  for (const Json& e : *doc)
    if (e.is_object() && e.value("level", 0) == level) old = e;
  entry["level"] = level;
  entry["shot"] = f.shot;
  entry["winShare"] = Rounded(f.winShare, 0.0001);
  entry["window"] = f.window;
  entry["bounces"] = f.fewestBounces;
  entry["perfect"] = !f.perfectShot.empty();
  if (!f.perfectShot.empty()) entry["perfectShot"] = f.perfectShot;
  const int matter = static_cast<int>(std::count_if(f.obstacles.begin(), f.obstacles.end(),
                                                    [](const ObstacleFigure& o) { return o.matters; }));
  entry["obstacles"] = {matter, static_cast<int>(f.obstacles.size())};
  entry["grid"] = std::to_string(f.directions) + "x" + std::to_string(f.strengthCount) + "x" +
                  std::to_string(f.momentCount);
  for (auto it = old.begin(); it != old.end(); ++it)
    if (!entry.contains(it.key()) && it.key() != "perfectShot") entry[it.key()] = it.value();

  Json out = Json::array();
  bool placed = false;
  for (const Json& e : *doc) {
    const int n = e.is_object() ? e.value("level", 0) : 0;
    if (n == level) continue;
    if (!placed && n > level) {
      out.push_back(entry);
      placed = true;
    }
    out.push_back(e);
  }
  if (!placed) out.push_back(entry);

  // One entry a line: the file stays readable and its changes stay small.
  std::string text = "[\n";
  for (size_t i = 0; i < out.size(); ++i) text += "  " + out[i].dump() + (i + 1 < out.size() ? ",\n" : "\n");
  text += "]\n";
  const fs::path target = path;
  const fs::path temp = target.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << text;
    file.flush();
    if (!file) {
      if (why) *why = "cannot write " + temp.string();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    if (why) *why = "cannot replace " + target.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace cf
