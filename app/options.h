#pragma once
// The command line of the chainfall binary.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/scripted_pointer.h"
#include "engine/render/screen.h"
#include "playfield/solutions.h"

namespace cf {

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool demo = false;
  bool trace = false;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string dataDir;    // empty: the platform's per-user folder for the game
  std::string resources;  // empty: the shipped data files (see shipped_files.h)
  unsigned long long seed = 1;
  // The window and its pictures.
  std::string screenshot;               // --screenshot FILE: a PNG of the frame drawn at screenshotAt
  std::optional<double> screenshotAt;   // --at S (seconds of game time; the last frame when absent)
  std::vector<DragScript> drags;        // --drag x0,y0:x1,y1[@t], in order
  std::optional<Rect> safeArea;         // --safe-area x,y,w,h (pixels)
  std::optional<Shot> shot;             // --shot DX,DY[@T]: one shot from the ball's screen point
  std::optional<int> level;             // --level N: start at level N instead of the saved one
  std::string levelFile;                // --level-file FILE: play that file, fresh state, no save touched
  std::optional<int> fromNotification;  // --from-notification ID: opened by a tap on that notification
  std::optional<std::pair<int, int>> playthrough;  // --playthrough FROM-TO: a whole sitting of levels
  int width = 540;                                 // --size WxH: window (or headless screen) size
  int height = 960;
  bool sizeGiven = false;  // --size was given: the window keeps that size even if the screen is smaller
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace cf
