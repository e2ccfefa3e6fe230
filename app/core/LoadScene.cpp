/*
 * Switches screens in two steps, remembering a name until the fade calls back, or directly.
 */
#include "app/core/LoadScene.h"

#include <cassert>
#include <utility>

#include "app/core/SceneReload.h"
#include "engine/Application.h"

namespace brisk::app {

void LoadScene::Loadscene(std::string SceneNum) {
  assert(FadeScript != nullptr && "LoadScene needs its screen's fade wired");
  // With asserts compiled out, an unwired fade leaves scenenum unchanged.
  if (FadeScript == nullptr) return;
  FadeScript->FadeToDark();
  scenenum = std::move(SceneNum);
}

void LoadScene::ChangeScene() { App().LoadScreenAsync(scenenum); }

// Neither reads nor changes scenenum.
void LoadScene::GoToScene(std::string SceneName) { App().LoadScreenAsync(SceneName); }

}  // namespace brisk::app
