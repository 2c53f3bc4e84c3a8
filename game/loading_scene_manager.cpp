#include "game/loading_scene_manager.h"

#include "engine/core/engine.h"

namespace cf {

void LoadingSceneManager::Start() {
  LoadScene("Game");
}

void LoadingSceneManager::LoadScene(const std::string& sceneName) {
  nextScene = sceneName;
  engine().LoadScene(sceneName);
  StartCoroutine(LoadScene());
}

Routine LoadingSceneManager::LoadScene() {
  co_await NextFrame{};
  // The switch above replaces the loading scene at the end of this frame, and this routine ends with
  // it; the background load only matters where the switch takes longer than a frame.
  std::shared_ptr<SceneLoad> load = engine().LoadSceneAsync(nextScene);
  load->allowSceneActivation = false;
  while (true) {
    if (load->isDone || load->progress >= 0.9f) {
      load->allowSceneActivation = true;
      co_return;
    }
    co_await NextFrame{};
  }
}

}  // namespace cf
