#include "tools/level_table.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/pictures.h"
#include "tools/solutions_store.h"
#include "tools/solver.h"

namespace cf {

namespace {

namespace fs = std::filesystem;

const char* kBegin =
    "<!-- The level table below is written by `chainfall-levels table`; do not edit it by hand. -->";
const char* kEnd = "<!-- End of the level table. -->";

struct Row {
  int level = 0;
  int dominos = 0, obstacles = 0, moving = 0, dia = 0, tickets = 0;
  std::optional<StoredSolution> solution;
};

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", 100 * share);
  return text;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<Row> Rows(const TableSettings& s, std::string* why, bool& ok) {
  ok = false;
  auto solutions = ReadSolutions(s.solutions, why);
  if (!solutions) return {};
  std::vector<Row> rows;
  for (int n = 1; n <= 1000; ++n) {
    const fs::path file = fs::path(s.resources) / "Data" / ("Level_" + std::to_string(n) + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec)) continue;
    auto level = ShippedLevel(n, s.resources, why);
    if (!level) return {};
    Row r;
    r.level = n;
    for (const MapData& m : level->records) {
      switch (KindOf(m.Type)) {
        case RecordKind::Domino:
          ++r.dominos;
          break;
        case RecordKind::Obstacle:
          ++r.obstacles;
          if ((m.moveType && m.speed > 0) || (m.moveType2 && glm::length(m.RotateAngle) > 0)) ++r.moving;
          break;
        case RecordKind::Dia:
          ++r.dia;
          break;
        case RecordKind::Ticket:
          ++r.tickets;
          break;
        case RecordKind::Ignored:
          break;
      }
    }
    r.solution = SolutionFor(*solutions, n);
    rows.push_back(r);
  }
  ok = true;
  return rows;
}

std::string IdeaOfPack(const std::vector<Row>& rows, int pack, const std::string& solutionsPath) {
  // The idea most of the pack's levels were generated from, as their solutions name it.
  std::map<std::string, int> count;
  (void)solutionsPath;
  for (const Row& r : rows)
    if ((r.level - 1) / 10 == pack && r.solution)
      ++count[r.solution->idea.empty() ? "hand-made" : r.solution->idea];
  std::string best;
  int most = 0;
  for (const auto& [idea, n] : count)
    if (n > most) best = idea, most = n;
  return best;
}

}  // namespace

std::string LevelTableText(const TableSettings& s, std::string* why) {
  bool ok = false;
  const std::vector<Row> rows = Rows(s, why, ok);
  if (!ok) return "";
  std::ostringstream out;
  out << kBegin << "\n\n";
  out << "Measured by `chainfall-levels solve` on the grid of every 2 degrees of aim round the ball, "
         "strengths "
         "0.2 to 1.0 in steps of 0.1 and, where something moves, three launch moments over its cycle; only "
         "shots whose finger stays inside the 540 x 960 window count. The window is the widest run of "
         "neighbouring winning aims at one strength and moment, from its first to its last aim; bounces are "
         "the fewest fence or obstacle contacts a winning shot takes before its first domino; a perfect shot "
         "wins and takes every dia and the ticket; \"obstacles\" counts those whose removal changes the "
         "outcome of some shot. The plot: [win share by level](levels_win_share.png).\n\n";
  out << "| Pack | Levels | Idea | Median win share |\n|---|---|---|---|\n";
  int lastPack = -1;
  for (const Row& r : rows) lastPack = std::max(lastPack, (r.level - 1) / 10);
  for (int pack = 0; pack <= lastPack; ++pack) {
    std::vector<double> shares;
    for (const Row& r : rows)
      if ((r.level - 1) / 10 == pack && r.solution && r.solution->winShare)
        shares.push_back(*r.solution->winShare);
    if (shares.empty()) continue;
    out << "| " << pack + 1 << " | " << pack * 10 + 1 << "-" << pack * 10 + 10 << " | "
        << IdeaOfPack(rows, pack, s.solutions) << " | " << Percent(Median(shares)) << " |\n";
  }
  out << "\n| Level | Dominos | Obstacles (moving) | Dia | Ticket | Win share | Window | Bounces | Perfect "
         "shot | "
         "Obstacles that matter | Stored shot |\n|---|---|---|---|---|---|---|---|---|---|---|\n";
  for (const Row& r : rows) {
    out << "| " << r.level << " | " << r.dominos << " | " << r.obstacles;
    if (r.moving > 0) out << " (" << r.moving << ")";
    out << " | " << r.dia << " | " << (r.tickets > 0 ? "yes" : "no") << " | ";
    if (!r.solution) {
      out << "- | - | - | - | - | none |\n";
      continue;
    }
    const StoredSolution& sol = *r.solution;
    char window[32];
    std::snprintf(window, sizeof window, "%g deg", sol.window.value_or(0));
    out << (sol.winShare ? Percent(*sol.winShare) : "-") << " | " << (sol.window ? window : "-") << " | "
        << (sol.bounces ? std::to_string(*sol.bounces) : "-") << " | "
        << (sol.perfect ? (*sol.perfect ? "yes" : "no") : "-") << " | ";
    if (sol.obstacles)
      out << *sol.obstaclesThatMatter << " of " << *sol.obstacles;
    else
      out << "-";
    out << " | `" << sol.shot << "` |\n";
  }
  out << "\n" << kEnd << "\n";
  return out.str();
}

bool WriteLevelTable(const TableSettings& s, std::string* why) {
  const std::string table = LevelTableText(s, why);
  if (table.empty()) return false;
  std::string doc;
  {
    std::ifstream in(s.doc, std::ios::binary);
    if (!in) {
      if (why) *why = "cannot read " + s.doc;
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    doc = text.str();
  }
  const size_t begin = doc.find(kBegin);
  const size_t end = doc.find(kEnd);
  if (begin != std::string::npos && end != std::string::npos && end > begin) {
    size_t after = end + std::string(kEnd).size();
    if (after < doc.size() && doc[after] == '\n') ++after;
    doc = doc.substr(0, begin) + table + doc.substr(after);
  } else {
    doc += "\n## Every level, measured\n\n" + table;
  }
  const std::string temp = s.doc + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << doc;
    if (!out) {
      if (why) *why = "cannot write " + temp;
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, s.doc, ec);
  if (ec) {
    if (why) *why = "cannot replace " + s.doc + ": " + ec.message();
    return false;
  }
  bool ok = false;
  std::vector<ShareBar> bars;
  for (const Row& r : Rows(s, why, ok))
    if (r.solution && r.solution->winShare) bars.push_back({r.level, *r.solution->winShare});
  return DrawWinSharePlot(bars, s.plot, why);
}

}  // namespace cf
