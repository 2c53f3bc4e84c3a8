#pragma once
// The debug log: every line the game writes, kept so tests can read it back, and handed to
// listeners (standard error, the --trace stream).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cf {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Listener = std::function<void(const LogLine&)>;

  void Info(const std::string& text) { Write(LogLevel::Info, text); }
  void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
  void Error(const std::string& text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, const std::string& text);

  // The most recent lines (at most kKeptLines; listeners are told every line).
  static constexpr size_t kKeptLines = 4096;
  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  int Count(const std::string& fragment) const;
  void Clear() { lines_.clear(); }

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  // Echo every line to standard error (the app does this; tests stay quiet).
  void EchoToStderr(bool on) { echo_ = on; }

 private:
  std::vector<LogLine> lines_;
  std::vector<Listener> listeners_;
  bool echo_ = false;
};

}  // namespace cf
