/*
 * Turns the words of the command line into an options value, and holds the usage text that goes
 * with them. ParseOptions goes over the words once from left to right; an option that takes a
 * value pulls the next word through a shared lambda, and numbers go through ParseNumber before
 * their range is tested. The first failure writes the error text and ends the loop, leaving
 * whatever earlier words had set, so a caller has to look at the error before the options. Which
 * options may go together is not checked here: main refuses the clashes with --playthrough.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>

#include "engine/core/decimal.h"
#include "game/level_file.h"

namespace cf {

namespace {
// The whole text as a number: plain decimal, finite, in range (nan, inf and hex are refused).
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  // The branch is chosen at compile time for each T, so the integer overloads of from_chars are
  // never asked to take a double.
  if constexpr (std::is_floating_point_v<T>) {
    return ReadDecimal(text, out);
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Both tests are needed. For "12x" from_chars stores 12 and reports no error, but stops at the
    // x, so only the end test refuses it; empty or overflowing text is caught by the error code. A
    // minus sign is accepted for signed types, which leaves lower bounds to the callers.
    return ec == std::errc() && end == text.data() + text.size();
  }
}
}  // namespace

// The defaults and limits quoted here are plain text, so a change to an option must be repeated by
// hand.
std::string HelpText() {
  return "Usage: chainfall [options]\n"
         "  --headless         no window and no audio device; frames run at a fixed 1/60 s\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --frames N         stop after N frames\n"
         "  --data-dir DIR     where the save files live (default: the per-user folder for the game)\n"
         "  --resources DIR    the game's data files (default: the installed ones beside the binary, or\n"
         "                     the source tree's resources/ for a binary of the build tree)\n"
         "  --seed N           seed of the random generator (default 1)\n"
         "  --screenshot FILE  save a PNG of the frame drawn at the time given by --at (default: the last)\n"
         "  --at S             when --screenshot is taken, in seconds of game time\n"
         "  --drag X0,Y0:X1,Y1[@T]  press at X0,Y0 (pixels from the bottom left) at T s (default 0.5), move "
         "to\n"
         "                     X1,Y1 over a few frames and release; may be repeated\n"
         "  --shot DX,DY[@T]   once the ball is placed (and T seconds later, when @T is given), drag from\n"
         "                     its screen point by DX,DY window pixels and let go; a headless run then\n"
         "                     ends when the play has ended and prints a summary\n"
         "  --safe-area X,Y,W,H  the screen's safe area in pixels, as on a phone with a notch\n"
         "  --size WxH         window size in pixels (default 540x960)\n"
         "  --demo             level 1 played with its winning shot, on a fresh state (no save touched)\n"
         "  --level N          start at level N (1 to 1000000) instead of the saved level\n"
         "  --level-file FILE  play that level file with a fresh state in a temporary data folder (no save\n"
         "                     is touched)\n"
         "  --from-notification ID  start as if opened by a tap on the scheduled notification ID (the\n"
         "                     desktop has no notification tray; its showings are in the log)\n"
         "  --playthrough FROM-TO  play levels FROM to TO in one sitting as a player would: each level\n"
         "                     lost once on purpose and replayed, then won with its known shot from\n"
         "                     resources/Data/solutions.json, and NEXT; one line per level; exits with 1\n"
         "                     when a known shot does not win. It plays on the player's real save and\n"
         "                     moves it on: give --data-dir to play on a folder of its own\n"
         "  --trace            print what happens as JSON lines on standard output\n"
         "  --version          the game's version\n"
         "  --help             this text\n";
}

// A repeated option overwrites its earlier value, except --drag, which adds to a list. Parsing
// goes on after --help and --version, so a bad word behind them still ends in an error.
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
      // Moving i on keeps the loop from reading the value as an option. The word is taken whatever
      // it looks like: "--screenshot --trace" names a file "--trace". The reference a stays on the
      // option's own word, so later messages can still use it.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--seconds") {
      double s = 0;
      // The lambda has already set the error, and break leaves the for loop itself.
      if (!value(v)) break;
      if (!ParseNumber(v, s) || s < 0) {
        parsed.error = "--seconds wants a number of seconds, not \"" + v + "\"";
        break;
      }
      o.seconds = s;
    } else if (a == "--frames") {
      long long n = 0;
      // Negative counts are refused below because the frame loop uses -1 for a limit not yet set;
      // 0 is accepted.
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
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--at") {
      double at = 0;
      if (!value(v)) break;
      if (!ParseNumber(v, at) || at < 0) {
        parsed.error = "--at wants a number of seconds, not \"" + v + "\"";
        break;
      }
      o.screenshotAt = at;
    } else if (a == "--drag") {
      if (!value(v)) break;
      // The drag parser gets the error string to fill in itself, so this branch adds no message.
      auto drag = DragScript::Parse(v, &parsed.error);
      if (!drag) break;
      o.drags.push_back(*drag);
    } else if (a == "--shot") {
      if (!value(v)) break;
      std::string why;
      o.shot = Shot::Parse(v, &why);
      if (!o.shot) {
        parsed.error = "--shot: " + why;
        break;
      }
    } else if (a == "--safe-area") {
      if (!value(v)) break;
      o.safeArea = Screen::ParseSafeArea(v);
      if (!o.safeArea) {
        parsed.error = "--safe-area wants x,y,w,h in pixels, not \"" + v + "\"";
        break;
      }
    } else if (a == "--size") {
      if (!value(v)) break;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // The npos test must come first: npos + 1 wraps to 0, so "540" without an x would otherwise
      // pass as 540 by 540. In "540x960x2" the height text is "960x2", which ParseNumber refuses.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 8192 || h > 8192) {
        parsed.error = "--size wants WxH (16 to 8192 pixels each), not \"" + v + "\"";
        break;
      }
      o.width = w;
      o.height = h;
      // Recorded apart from the numbers, because the frame loop fits the window to the display
      // only when no size was asked for, even if the one given equals the default.
      o.sizeGiven = true;
    } else if (a == "--level") {
      int n = 0;
      if (!value(v)) break;
      // The levels a save may hold: another would be refused at the next start.
      if (!ParseNumber(v, n) || n < 1 || n > kHighestLevel) {
        parsed.error =
            "--level wants a level number from 1 to " + std::to_string(kHighestLevel) + ", not \"" + v + "\"";
        break;
      }
      o.level = n;
    } else if (a == "--level-file") {
      if (!value(o.levelFile)) break;
    } else if (a == "--from-notification") {
      int id = 0;
      if (!value(v)) break;
      if (!ParseNumber(v, id) || id < 1) {
        parsed.error = "--from-notification wants a notification id from 1, not \"" + v + "\"";
        break;
      }
      o.fromNotification = id;
    } else if (a == "--playthrough") {
      if (!value(v)) break;
      // Splits at the first dash: "3-7" gives 3 and 7, and "5-5" is a single level. "-3-7" leaves
      // an empty first part and "3--7" gives -7, so both are refused.
      const size_t dash = v.find('-');
      int from = 0, to = 0;
      if (dash == std::string::npos || !ParseNumber(v.substr(0, dash), from) ||
          !ParseNumber(v.substr(dash + 1), to) || from < 1 || to < from) {
        parsed.error = "--playthrough wants levels FROM-TO (from 1, FROM not above TO), not \"" + v + "\"";
        break;
      }
      o.playthrough = std::pair{from, to};
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) break;
    } else if (a == "--resources") {
      if (!value(o.resources)) break;
    } else {
      // A stray value ends up here too, such as the "yes" in "--headless yes".
      parsed.error = "unknown option " + a;
      break;
    }
  }
  return parsed;
}

}  // namespace cf
