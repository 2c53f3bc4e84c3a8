#pragma once
// GameLinks: what the game controller and the level flow make the parts above them do — play a
// sound, show the full-screen ad, open the daily bonus calendar, rebuild the shop grids, switch the
// fence light — and what those parts keep in the save record. The game scene plugs the real parts
// in when it builds them; a link left empty does nothing (a scene without that part).
#include <functional>
#include <vector>

#include "persistence/save_data.h"

namespace cf {

struct GameLinks {
  // Sound effect n (1 to 11), played only while sound is on.
  std::function<void(int effect)> playEffect;
  // The full-screen ad between levels, which then replays (type 1) or goes to the next level (2).
  std::function<void(int type)> showScreenAd;
  // Switches the daily bonus calendar on; it decides by the date whether to show.
  std::function<void()> openDailyBonus;
  // The shop grids, built from the owned lists.
  std::function<void()> rebuildShop;
  // The fence light goes out at the first domino of a play and comes back for the next play.
  std::function<void()> fenceLightOff;
  std::function<void()> fenceLightOn;

  // A part of the save record kept by another part of the game (the sound settings, the vibration
  // setting, the ads' reward counter): written into the record at every save, read back at load.
  struct SavedPart {
    std::function<void(SaveData&)> gather;
    std::function<void(const SaveData&)> apply;
  };
  std::vector<SavedPart> savedParts;
};

}  // namespace cf
