#include "app/options.h"

#include <charconv>

namespace cf {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      out = std::stod(text, &used);
      return used == text.size();
    } catch (...) {
      return false;
    }
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}
}  // namespace

std::string HelpText() {
  return "Usage: chainfall [options]\n"
         "  --headless         no window and no audio device; frames run at a fixed 1/60 s\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --frames N         stop after N frames\n"
         "  --data-dir DIR     where the save files live (default: the per-user folder for the game)\n"
         "  --resources DIR    the game's data files (default: the built-in resources folder)\n"
         "  --seed N           seed of the random generator (default 1)\n"
         "  --demo             a short scripted demo\n"
         "  --trace            print what happens as JSON lines on standard output\n"
         "  --help             this text\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  AppOptions& o = parsed.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        parsed.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) break;
      if (!ParseNumber(v, s) || s < 0) {
        parsed.error = "--seconds wants a number of seconds, not \"" + v + "\"";
        break;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) break;
      if (!ParseNumber(v, n) || n < 0) {
        parsed.error = "--frames wants a whole number, not \"" + v + "\"";
        break;
      }
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v)) break;
      if (!ParseNumber(v, o.seed)) {
        parsed.error = "--seed wants a whole number, not \"" + v + "\"";
        break;
      }
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (a == "--resources") {
      if (!value(o.resources)) break;
    } else {
      parsed.error = "unknown option " + a;
      break;
    }
  }
  return parsed;
}

}  // namespace cf
