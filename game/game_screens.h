#pragma once
// GameScreens: the game controller's view of the screen manager. The level flow opens the lobby,
// the game screen and the result screens through it, and reaches into the screens it names by
// child index (the ticket icons and the dia counter on publicUi, the level-test input field). The
// screen manager (UiManager, above the game) is the component that answers; the game scene hands it
// to the game controller as its uiManager.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace cf {

class GameScreens : public Component {
 public:
  Ref<Object> lobbyUi;
  Ref<Object> publicUi;
  Ref<Object> remainderUi;
  Ref<Object> gameUi;
  Ref<Object> gameCompleteUi;
  Ref<Object> gameOverUi;
  Ref<Object> settingsUi;
  Ref<Object> ratePopUi;
  // The player has asked not to be asked to rate the game again.
  bool rateOff = false;

  virtual void LobbyOpen() = 0;
  virtual void GameOpen() = 0;
  virtual void GameComplete() = 0;
  virtual void GameOver() = 0;
  // The last domino of the play has fallen: the in-play button stops answering while the level
  // completes.
  virtual void PlayCompleting() = 0;
  // The settings toggles show the settings as loaded, without running their handlers (which would
  // save and play sounds).
  virtual void ShowSettings() = 0;
};

}  // namespace cf
