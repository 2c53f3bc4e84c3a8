#pragma once
// The two scenes of the game, laid out and wired by code the way an editor would hold them:
//   "Loading"  a camera and the scene switcher, which moves on to "Game"
//   "Game"     the field (camera, floor, fences, fence light, the out-of-field zone), the controllers
//              (game controller, sound, shop, daily bonus, ticket event, ads) and the interface
#include <array>
#include <string>

namespace cf {

class Engine;
class Object;

namespace content {

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kGameScene = "Game";

// Registers the templates and both scenes with the engine.
void RegisterContent(Engine& engine);

void BuildLoadingScene(Engine& engine);
void BuildGameScene(Engine& engine);

// The interface of the game scene (interface.cpp): the canvas with its screens, the screen manager
// on an object tagged "Ui", the settings screen and the ticket event screen.
struct Interface {
  Object* canvas = nullptr;
  Object* screenManager = nullptr;
  Object* ticketEvent = nullptr;
  Object* dailyBonus = nullptr;
  // The reward panel of a rewarded ad (2 picture, 3 caption, 4 close, 5 second picture) and the
  // cover shown while a rewarded ad is asked for and playing.
  Object* rewardPanel = nullptr;
  Object* adCover = nullptr;
};
Interface BuildInterface(Engine& engine);

// The sound clips: the music and effects 1 to 11 of the sound controller, in effect order (made by
// tools/sound-gen).
inline constexpr const char* kMusicClip = "Sound/Music";
inline constexpr std::array<const char*, 11> kEffectClips = {
    "Sound/Domino",    "Sound/Obstacle",  "Sound/Button",    "Sound/LevelClear",
    "Sound/LevelFail", "Sound/RewardPop", "Sound/TicketPop", "Sound/TicketButton",
    "Sound/Coin",      "Sound/Ticket",    "Sound/TicketBall"};

// Sprite names of the ticket icons.
inline constexpr const char* kTicketFullSprite = "Icons/Ticket";
inline constexpr const char* kTicketEmptySprite = "Icons/TicketEmpty";

}  // namespace content
}  // namespace cf
