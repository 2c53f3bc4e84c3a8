#pragma once
// A tour of the game's screens, each in its states, the way a player reaches them: the lobby,
// the game screen, completion, game over, both tabs of the ball shop, the domino shop, settings,
// the rate pop-up, the quit question, the ticket event (covers sliding in, the board, after the
// picks), the daily bonus calendar and its pop-up, and a rewarded ad (the test ad page, the reward
// panel). The layout test checks every stop; the screenshot tool saves a picture of each.
#include <functional>
#include <string>

namespace cf {
class Engine;
}

namespace cf::content {

// `frames(n)` runs n frames of the game; `stop(name)` is called at each stop with a short file-like
// name ("ball-shop-unique"). The game scene must be loaded and started. Returns false (and says why
// in `error`) when a screen could not be reached.
bool TourScreens(Engine& engine, const std::function<void(int)>& frames,
                 const std::function<void(const std::string&)>& stop, std::string* error = nullptr);

}  // namespace cf::content
