#pragma once
// LoadingSceneManager: sits in the loading scene and moves the app on to the scene "Game".
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace cf {

class LoadingSceneManager : public Component {
 public:
  // The scene to switch to.
  static inline std::string nextScene;

  // Switches to the named scene and starts the background load routine.
  void LoadScene(const std::string& sceneName);
  void Start() override;

 private:
  // Loads nextScene in the background with its activation held back, then lets it activate.
  Routine LoadScene();
};

}  // namespace cf
