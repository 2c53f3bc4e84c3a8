/*
 * Keeps the solutions file in step with what the solver measured, and renumbers levels by how
 * often their shots win. Both writers follow one path: take the lock, read the whole array, change
 * it in memory, then replace the file through WriteArray. ReadSolutions takes no lock, since a
 * rename swaps the finished file in and a reader meets either the old array or the new one.
 * Failures come back as an empty result or false, with the reason in `why` when the caller passed
 * one.
 */
#include "tools/solutions_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace cf {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// A missing file counts as an empty array, so the first store can create it. Parsing runs with
// exceptions off: broken JSON gives a discarded value, which is not an array, and so ends in the
// same message as a file holding an object.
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

// Held while the solutions file is read and rewritten: an empty lock file in the temporary folder,
// named after the solutions file, so that nothing is left beside the game's data.
class FileLock {
 public:
  // flock waits until the present holder lets go. Two FileLocks on one path block each other even
  // inside one process, because each opens the file anew, so code that holds one must not call a
  // function that takes another.
  explicit FileLock(const std::string& solutions)
      : fd_(::open(LockPath(solutions).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  // Closing the descriptor drops the lock. The file itself stays, so that those waiting and those
  // arriving later lock the same one.
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  // The path is made absolute first, so tools started in different folders agree on the lock;
  // hashing turns it into a name without slashes.
  static std::string LockPath(const std::string& solutions) {
    std::error_code ec;
    const std::string key = fs::absolute(solutions, ec).string();
    return (fs::temp_directory_path(ec) /
            ("chainfall-solutions-" + std::to_string(std::hash<std::string>{}(key)) + ".lock"))
        .string();
  }
  int fd_;
};

double Rounded(double v, double unit) {
  return std::round(v / unit) * unit;
}

// The array written one entry a line, replacing the file as a whole.
bool WriteArray(const std::string& path, const Json& out, std::string* why);

}  // namespace

// Strict about "level" and "shot", lenient about the rest: one entry lacking either fails the
// whole read, while another key that is missing or of the wrong type leaves its field unset.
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
    // An empty optional lets the caller tell "not measured" from a measured 0.
    auto number = [&](const char* key) -> std::optional<double> {
      if (e.contains(key) && e[key].is_number()) return e[key].get<double>();
      return std::nullopt;
    };
    s.winShare = number("winShare");
    s.window = number("window");
    if (auto b = number("bounces")) s.bounces = static_cast<int>(*b);
    if (e.contains("perfect") && e["perfect"].is_boolean()) s.perfect = e["perfect"].get<bool>();
    if (e.contains("perfectShot") && e["perfectShot"].is_string()) s.perfectShot = e["perfectShot"];
    // The pair is [those that matter, all]: [2, 5] means two of five obstacles change some
    // outcome.
    if (e.contains("obstacles") && e["obstacles"].is_array() && e["obstacles"].size() == 2) {
      s.obstaclesThatMatter = e["obstacles"][0].get<int>();
      s.obstacles = e["obstacles"][1].get<int>();
    }
    if (e.contains("grid") && e["grid"].is_string()) s.grid = e["grid"];
    if (e.contains("idea") && e["idea"].is_string()) s.idea = e["idea"];
    out.push_back(std::move(s));
  }
  return out;
}

// When a level is listed twice, its first entry is returned.
std::optional<StoredSolution> SolutionFor(const std::vector<StoredSolution>& all, int level) {
  for (const StoredSolution& s : all)
    if (s.level == level) return s;
  return std::nullopt;
}

bool StoreSolution(const std::string& path, int level, const LevelFigures& f, std::string* why) {
  // Several tools may store at once (one generating each pack): one at a time reads and writes.
  FileLock lock(path);
  auto doc = ReadArray(path, why);
  if (!doc) return false;
  Json entry = Json::object();
  Json old = Json::object();
  // An entry without a level counts as level 0 here and in the loops below. With duplicates, the
  // last one supplies the keys to carry over.
  for (const Json& e : *doc)
    if (e.is_object() && e.value("level", 0) == level) old = e;
  entry["level"] = level;
  entry["shot"] = f.shot;
  // Four decimals, a hundredth of a percent: 0.12347 is stored as 0.1235.
  entry["winShare"] = Rounded(f.winShare, 0.0001);
  entry["window"] = f.window;
  entry["bounces"] = f.fewestBounces;
  entry["perfect"] = !f.perfectShot.empty();
  if (!f.perfectShot.empty()) entry["perfectShot"] = f.perfectShot;
  const int matter = static_cast<int>(std::count_if(f.obstacles.begin(), f.obstacles.end(),
                                                    [](const ObstacleFigure& o) { return o.matters; }));
  entry["obstacles"] = {matter, static_cast<int>(f.obstacles.size())};
  if (!f.idea.empty()) entry["idea"] = f.idea;
  entry["grid"] = std::to_string(f.directions) + "x" + std::to_string(f.strengthCount) + "x" +
                  std::to_string(f.momentCount);
  // Carries over the keys not set above, among them an "idea" when the new figures have none. An
  // old "perfectShot" is dropped, as it would contradict "perfect": false.
  for (auto it = old.begin(); it != old.end(); ++it)
    if (!entry.contains(it.key()) && it.key() != "perfectShot") entry[it.key()] = it.value();

  Json out = Json::array();
  bool placed = false;
  // Copies the others and puts the new entry before the first higher level: storing 3 into 1, 2, 5
  // gives 1, 2, 3, 5. Old entries of the same level are skipped, duplicates included, and a level
  // above all others is appended after the loop.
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
  return WriteArray(path, out, why);
}

namespace {
bool WriteArray(const std::string& path, const Json& out, std::string* why) {
  // One entry a line: the file stays readable and its changes stay small.
  std::string text = "[\n";
  for (size_t i = 0; i < out.size(); ++i) text += "  " + out[i].dump() + (i + 1 < out.size() ? ",\n" : "\n");
  text += "]\n";
  const fs::path target = path;
  // The temporary file sits beside the target because a rename cannot cross file systems; the
  // process id keeps two tools from sharing one.
  const fs::path temp = target.string() + ".tmp" + std::to_string(::getpid());
  {
    // The inner block closes the stream before the rename, and the flush makes a write error show
    // in the test below.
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
}  // namespace

bool OrderByWinShare(const std::string& resources, const std::string& path, int from, int to, bool packs,
                     std::string* why) {
  FileLock lock(path);
  auto doc = ReadArray(path, why);
  if (!doc) return false;
  std::vector<std::pair<double, int>> shares;  // (win share, level)
  // Every level in the range is checked before any file moves, so a gap in the range leaves the
  // folder as it was.
  for (int n = from; n <= to; ++n) {
    const Json* entry = nullptr;
    for (const Json& e : *doc)
      if (e.is_object() && e.value("level", 0) == n) entry = &e;
    const fs::path file = fs::path(resources) / "Data" / ("Level_" + std::to_string(n) + ".json");
    std::error_code ec;
    if (!entry || !entry->contains("winShare") || !fs::exists(file, ec)) {
      if (why) *why = "level " + std::to_string(n) + " has no file or no measured solution";
      return false;
    }
    shares.push_back({(*entry)["winShare"].get<double>(), n});
  }
  // Easiest first; equal shares keep their order.
  auto easierFirst = [](const auto& a, const auto& b) { return a.first > b.first; };
  // Maps old number to new. From 11, with shares 0.2, 0.5 and 0.3 for levels 11, 12 and 13: 12
  // becomes 11, 13 becomes 12 and 11 becomes 13.
  std::map<int, int> newNumber;
  if (!packs) {
    std::stable_sort(shares.begin(), shares.end(), easierFirst);
    for (size_t i = 0; i < shares.size(); ++i) newNumber[shares[i].second] = from + static_cast<int>(i);
  } else {
    // Whole packs of ten by their median, each pack's levels by their own share.
    if ((to - from + 1) % 10 != 0) {
      if (why) *why = "packs of ten: the range must hold whole packs";
      return false;
    }
    std::vector<std::pair<double, std::vector<std::pair<double, int>>>> byPack;
    for (size_t at = 0; at < shares.size(); at += 10) {
      std::vector<std::pair<double, int>> pack(shares.begin() + at, shares.begin() + at + 10);
      std::vector<double> v;
      for (auto& one : pack) v.push_back(one.first);
      std::sort(v.begin(), v.end());
      // The median of ten is the mean of the fifth and sixth sorted shares. `pack` itself keeps
      // level order, so equal shares stay in that order when it is sorted below.
      byPack.push_back({(v[4] + v[5]) / 2, pack});
    }
    std::stable_sort(byPack.begin(), byPack.end(), easierFirst);
    int next = from;
    for (auto& one : byPack) {
      std::stable_sort(one.second.begin(), one.second.end(), easierFirst);
      for (auto& level : one.second) newNumber[level.second] = next++;
    }
  }
  // The files, through temporary names so that no file is overwritten on the way.
  const fs::path data = fs::path(resources) / "Data";
  std::error_code ec;
  // All files step aside before any takes its new name; when 11 and 12 swap, a direct rename would
  // overwrite one of them.
  for (const auto& [old, now] : newNumber)
    fs::rename(data / ("Level_" + std::to_string(old) + ".json"),
               data / ("Level_" + std::to_string(old) + ".json.order"), ec);
  for (const auto& [old, now] : newNumber)
    fs::rename(data / ("Level_" + std::to_string(old) + ".json.order"),
               data / ("Level_" + std::to_string(now) + ".json"), ec);
  if (ec) {
    if (why) *why = "cannot move the level files: " + ec.message();
    return false;
  }
  // Each entry is looked up once by its old number, so a swap cannot be applied twice. Levels
  // outside the range keep theirs.
  for (Json& e : *doc) {
    const int n = e.is_object() ? e.value("level", 0) : 0;
    if (newNumber.count(n)) e["level"] = newNumber[n];
  }
  std::stable_sort(doc->begin(), doc->end(),
                   [](const Json& a, const Json& b) { return a.value("level", 0) < b.value("level", 0); });
  return WriteArray(path, *doc, why);
}

}  // namespace cf
