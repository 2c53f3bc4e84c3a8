#pragma once
// Resources by path: text files under the resources folder ("Data/Level_7" reads
// Data/Level_7.json) and object templates registered under a path ("Obstacle/Bar").
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/core/template.h"

namespace cf {

class Log;

class Resources {
 public:
  Resources(Log& log, std::filesystem::path root) : log_(log), root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

  // The text of a resource, tried as written and with ".json" and ".txt"; nothing (and one log
  // line) when there is none. Paths that climb out of the folder are refused.
  std::optional<std::string> LoadText(const std::string& path, bool logMissing = true) const;
  bool HasText(const std::string& path) const;
  // The file a text resource resolves to, if it exists.
  std::optional<std::filesystem::path> TextFile(const std::string& path) const;

  void RegisterTemplate(const std::string& path, Template t);
  // The template registered under this path; nullptr (and one log line) when there is none.
  const Template* LoadTemplate(const std::string& path) const;
  bool HasTemplate(const std::string& path) const { return templates_.count(path) > 0; }
  const std::map<std::string, Template>& templates() const { return templates_; }

 private:
  Log& log_;
  std::filesystem::path root_;
  std::map<std::string, Template> templates_;
};

}  // namespace cf
