/*
 * Builds one JSON object per event and passes its text to the sink, or to standard output when no
 * sink is set. The switch and the sink are process-wide statics, created on first use.
 */
#include "game/trace.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace cf {

namespace {
bool& On() {
  static bool on = false;
  return on;
}
Trace::Sink& CurrentSink() {
  static Trace::Sink sink;
  return sink;
}
}  // namespace

void Trace::Enable(bool on) {
  On() = on;
}

bool Trace::enabled() {
  return On();
}

void Trace::SetSink(Sink sink) {
  CurrentSink() = std::move(sink);
}

void Trace::Event(const char* name, std::initializer_list<Field> fields) {
  if (!On()) return;
  nlohmann::ordered_json line;
  // Without a current engine "t" is 0; with one, 1.23456 seconds becomes 1.235.
  Engine* engine = Engine::Current();
  // Milliseconds are enough to tell frames apart and keep the lines short.
  line["t"] = engine ? std::round(engine->time().time * 1000.0) / 1000.0 : 0.0;
  line["event"] = name;
  for (const auto& [key, value] : fields)
    std::visit([&line, key = key](const auto& v) { line[key] = v; }, value);
  const std::string text = line.dump();
  if (CurrentSink()) {
    CurrentSink()(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per event, so a reader on a pipe sees each line at once.
    std::fflush(stdout);
  }
}

}  // namespace cf
