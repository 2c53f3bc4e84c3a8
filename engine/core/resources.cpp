/*
 * Resolves resource names to files below root_ and keeps registered templates in memory. LoadText
 * and HasText both go through TextFile, so they accept the same names. Text is not cached: a
 * changed file shows at the next load.
 */
#include "engine/core/resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace cf {

namespace {
bool SafeRelative(const std::string& path) {
  std::filesystem::path p(path);
  if (path.empty() || p.is_absolute()) return false;
  // A ".." part is refused even in "a/../b", which would stay inside the folder.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

std::optional<std::filesystem::path> Resources::TextFile(const std::string& path) const {
  if (!SafeRelative(path)) return std::nullopt;
  // The extension is appended, not swapped: "a.b" tries a.b, then a.b.json, then a.b.txt. A
  // directory of that name does not match.
  for (const char* ext : {"", ".json", ".txt"}) {
    std::filesystem::path candidate = root_ / (path + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

bool Resources::HasText(const std::string& path) const {
  return TextFile(path).has_value();
}

std::optional<std::string> Resources::LoadText(const std::string& path, bool logMissing) const {
  auto file = TextFile(path);
  if (!file) {
    if (logMissing) log_.Warning("Resource not found: \"" + path + "\"");
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    // Logged even when logMissing is false, since here the file exists but cannot be opened.
    log_.Warning("Resource could not be read: \"" + path + "\"");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Resources::RegisterTemplate(const std::string& path, Template t) {
  templates_[path] = std::move(t);
}

const Template* Resources::LoadTemplate(const std::string& path) const {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    log_.Warning("Template not found: \"" + path + "\"");
    return nullptr;
  }
  // Points into the map: adding other paths leaves it valid, while registering this path again
  // replaces what it points at.
  return &it->second;
}

}  // namespace cf
