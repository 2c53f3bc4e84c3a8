#include "engine/core/log.h"

#include <cstdio>

namespace cf {

void Log::Write(LogLevel level, const std::string& text) {
  // Only the recent lines are kept (listeners see every one), so that a long session's memory stays
  // flat: the oldest half goes once the log is full.
  if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
  lines_.push_back({level, text});
  if (echo_) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
  }
  for (auto& listener : listeners_) listener(lines_.back());
}

bool Log::Contains(const std::string& fragment) const {
  return Count(fragment) > 0;
}

int Log::Count(const std::string& fragment) const {
  int n = 0;
  for (auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace cf
