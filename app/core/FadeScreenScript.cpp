/*
 * Lifts the loading screen once both readiness flags are set, then starts a routine that later
 * brings up the tracking prompt. When the permission asks for the prompt, its response callback is
 * parked in trackingAnswer_. It stays there until a button answers it or the component is
 * destroyed.
 */
#include "app/core/FadeScreenScript.h"

#include <utility>

#include "app/core/SceneReload.h"
#include "engine/Application.h"

namespace brisk::app {

void FadeScreenScript::Update() {
  if (!IsOpenCompReady || !IsActiveCompReady || Loaded) return;
  Loaded = true;
  if (LoadingScreen != nullptr) {
    if (auto* fade = LoadingScreen->GetComponent<SceneReload>()) fade->FadeToClear();
  }
  StartCoroutine(ShowTrackingPrompt());
}

void FadeScreenScript::AnswerTracking(bool granted) {
  if (AppTrackManager != nullptr) AppTrackManager->SetActive(false);
  // The callback is moved out before it is called, so the member is already empty if the call
  // leads back here, and a second press answers nothing.
  if (platform::Permission::Response answer = std::exchange(trackingAnswer_, {})) answer(granted);
}

void FadeScreenScript::OnDestroy() {
  // A prompt left with its screen goes unanswered: the next screen's ask shows it again.
  if (trackingAnswer_ && Tracking != nullptr) Tracking->DialogClosed();
}

engine::Routine<> FadeScreenScript::ShowTrackingPrompt() {
  co_await engine::WaitForSeconds{kTrackingPromptDelaySeconds};
  co_await engine::WaitUntil{[this] { return !App().GetInput().PointerHeld(); }};
  if (AppTrackManager == nullptr) co_return;
  if (Tracking == nullptr) {
    AppTrackManager->SetActive(true);
    co_return;
  }
  Tracking->Request(
      [this](platform::Permission::Response answer) {
        trackingAnswer_ = std::move(answer);
        AppTrackManager->SetActive(true);
      },
      {});
}

}  // namespace brisk::app
