/*
 * Polls two readiness flags; once both are set it lifts the loading screen and starts the delayed
 * prompt.
 */
#include "app/core/FadeScreenScript.h"

#include "app/core/SceneReload.h"

namespace brisk::app {

void FadeScreenScript::Update() {
  if (!IsOpenCompReady || !IsActiveCompReady || Loaded) return;
  // Makes later frames return above, so neither the fade nor the routine starts twice.
  Loaded = true;
  if (LoadingScreen != nullptr) {
    if (auto* fade = LoadingScreen->GetComponent<SceneReload>()) fade->FadeToClear();
  }
  StartCoroutine(ShowTrackingPrompt());
}

engine::Routine<> FadeScreenScript::ShowTrackingPrompt() {
  co_await engine::WaitForSeconds{kTrackingPromptDelaySeconds};
  if (AppTrackManager != nullptr) AppTrackManager->SetActive(true);
}

}  // namespace brisk::app
