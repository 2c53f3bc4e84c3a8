#pragma once
// The --trace stream: one JSON line per event on standard output, {"t": <game seconds>, "event":
// <name>, ...fields}. Off unless the app switches it on; tests may hand it a sink of their own to
// read the lines back.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>

namespace cf {

class Trace {
 public:
  using Value = std::variant<int, double, bool, std::string>;
  using Field = std::pair<const char*, Value>;
  using Sink = std::function<void(const std::string& line)>;

  static void Enable(bool on);
  static bool enabled();
  // Where the lines go when enabled (standard output when none is set).
  static void SetSink(Sink sink);

  // Writes one line when enabled; "t" is the current engine's game time.
  static void Event(const char* name, std::initializer_list<Field> fields = {});
};

}  // namespace cf
