#include "app/core/SceneReload.h"

#include "app/core/LoadScene.h"
#include "engine/Application.h"

namespace brisk::app {

void SceneReload::Start() {
  SetAlpha(1.0f);
  if (FadeOnStart) {
    if (FadePannelGameobject != nullptr) {
      FadePannelGameobject->SetActive(true);
      if (auto* group = FadePannelGameobject->GetComponent<engine::FadeGroup>()) FadePanal = group;
    }
    SetAlpha(1.0f);
    FadeToClear();
  }
}

void SceneReload::FadeToDark() {
  if (FadePannelGameobject != nullptr) FadePannelGameobject->SetActive(true);
  SetAlpha(0.0f);
  // One fade at a time: two darkening routines would each load a screen when they reach full dark.
  fade_.Stop();
  fade_ = StartCoroutine(FadeToDarkRoutine());
}

void SceneReload::FadeToClear() {
  fade_.Stop();
  fade_ = StartCoroutine(FadeToClearRoutine());
}

void SceneReload::SetAlpha(float alpha) {
  if (FadePanal == nullptr) return;
  FadePanal->alpha = alpha;
  // Shown but clear, the panel must not swallow the pointer meant for the screen under it.
  FadePanal->blocksRaycasts = alpha > 0.0f;
}

engine::Routine<> SceneReload::FadeToClearRoutine() {
  while (FadePanal != nullptr && FadePanal->alpha > 0.0f) {
    SetAlpha(FadePanal->alpha - App().GetTime().DeltaTime() * Speed);
    co_await engine::NextFrame{};
  }
  if (FadePanal != nullptr && FadePanal->alpha < 0.0f) SetAlpha(0.0f);
}

engine::Routine<> SceneReload::FadeToDarkRoutine() {
  while (FadePanal != nullptr && FadePanal->alpha < 1.0f) {
    SetAlpha(FadePanal->alpha + App().GetTime().DeltaTime() * Speed);
    co_await engine::NextFrame{};
  }
  if (FadePanal != nullptr && FadePanal->alpha > 1.0f) SetAlpha(1.0f);
  if (ChangeScene != nullptr) ChangeScene->ChangeScene();
}

}  // namespace brisk::app
