// chainfall-golden: every stored winning shot played by the game itself, its --trace reduced to one
// hash per level, against the hashes blessed in tests/golden/play_traces.txt. A physics or rules
// change that alters any play (a contact a frame later, a domino resting a tenth of a millimetre
// elsewhere) changes that level's hash; the check then names the levels.
//
//   chainfall-golden check GAME RESOURCES FILE   exit 1 and the changed levels when any differs
//   chainfall-golden bless GAME RESOURCES FILE   writes the hashes of the plays as they are now
//
// The plays run in parallel, one process each, on a data folder of their own.
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "playfield/solutions.h"

namespace {

namespace fs = std::filesystem;

std::string Sha256(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

// The game's standard output for one headless shot, its trace and its summary line, without the
// debug-log lines the trace carries (a development build logs other things than a release build;
// the play is the same).
std::string Play(const std::string& game, const std::string& resources, const cf::KnownShot& k) {
  char folder[] = "/tmp/chainfall-golden-XXXXXX";
  if (!::mkdtemp(folder)) return "no data folder";
  const std::string command = "'" + game + "' --headless --resources '" + resources + "' --data-dir '" +
                              folder + "' --level " + std::to_string(k.level) + " --shot " + k.shot.ToText() +
                              " --trace 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\nexit " + std::to_string(status);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  std::istringstream lines(out);
  std::string play, line;
  while (std::getline(lines, line))
    if (line.find("\"event\":\"log\"") == std::string::npos) play += line + "\n";
  return play;
}

std::map<int, std::string> HashEveryPlay(const std::string& game, const std::string& resources,
                                         const std::vector<cf::KnownShot>& shots) {
  std::vector<std::string> hashes(shots.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  const unsigned count = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned w = 0; w < count; ++w)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < shots.size();)
        hashes[i] = Sha256(Play(game, resources, shots[i])).substr(0, 16);
    });
  for (auto& t : workers) t.join();
  std::map<int, std::string> byLevel;
  for (size_t i = 0; i < shots.size(); ++i) byLevel[shots[i].level] = hashes[i];
  return byLevel;
}

std::map<int, std::string> ReadBlessed(const fs::path& file) {
  std::map<int, std::string> blessed;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int level = 0;
    std::string hash;
    if (fields >> level >> hash) blessed[level] = hash;
  }
  return blessed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::string(argv[1]) != "check" && std::string(argv[1]) != "bless")) {
    std::cerr << "usage: chainfall-golden check|bless GAME RESOURCES FILE\n";
    return 2;
  }
  const std::string mode = argv[1], game = argv[2], resources = argv[3];
  const fs::path file = argv[4];
  cf::Log log;
  const std::vector<cf::KnownShot> shots = cf::LoadSolutions(cf::SolutionsFile(resources), log);
  for (const auto& line : log.Lines()) std::cerr << line.text << "\n";
  if (shots.empty()) {
    std::cerr << "chainfall-golden: no stored shots in " << cf::SolutionsFile(resources) << "\n";
    return 1;
  }
  const std::map<int, std::string> now = HashEveryPlay(game, resources, shots);

  if (mode == "bless") {
    std::ofstream out(file);
    out << "# The hash of the --trace of each level's stored winning shot (chainfall-golden bless).\n";
    for (const auto& [level, hash] : now) out << level << " " << hash << "\n";
    if (!out.flush()) {
      std::cerr << "chainfall-golden: " << file << " could not be written\n";
      return 1;
    }
    std::cout << "chainfall-golden: blessed the plays of " << now.size() << " levels in " << file << "\n";
    return 0;
  }

  const std::map<int, std::string> blessed = ReadBlessed(file);
  std::vector<std::string> changed;
  for (const auto& [level, hash] : now) {
    auto it = blessed.find(level);
    if (it == blessed.end())
      changed.push_back("level " + std::to_string(level) + ": not blessed yet");
    else if (it->second != hash)
      changed.push_back("level " + std::to_string(level) + ": the play changed (blessed " + it->second +
                        ", now " + hash + ")");
  }
  for (const auto& [level, hash] : blessed)
    if (!now.count(level))
      changed.push_back("level " + std::to_string(level) + ": blessed but has no stored shot");
  if (changed.empty()) {
    std::cout << "chainfall-golden: the plays of all " << now.size() << " levels are as blessed\n";
    return 0;
  }
  std::cout << "chainfall-golden: " << changed.size() << " levels play differently from " << file << ":\n";
  for (const std::string& c : changed) std::cout << "  " << c << "\n";
  std::cout << "If the change is meant, bless the plays again: " << argv[0] << " bless '" << game << "' '"
            << resources << "' '" << file.string() << "'\n";
  return 1;
}
