#pragma once
// The full-screen fade of a screen: it starts dark and clears when the screen starts, and darkens
// before the next screen loads. Alpha moves by Speed per second of scaled time, so the fade stands
// still while the time scale is 0. While clear, the panel stays shown but lets input through.

#include "engine/Component.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"

namespace brisk::app {

class LoadScene;

class SceneReload : public engine::Component {
 public:
  // The panel's opacity control (alpha 0 = clear, 1 = dark). Non-owning.
  engine::FadeGroup* FadePanal = nullptr;
  // The full-screen panel itself. Non-owning.
  engine::GameObject* FadePannelGameobject = nullptr;
  // Alpha change per second of scaled frame time.
  float Speed = 1.0f;
  // The switcher whose target opens when the fade reaches full dark; may be null (a loading
  // screen's fade never darkens). Non-owning.
  LoadScene* ChangeScene = nullptr;
  // Whether the screen fades from dark to clear when it starts.
  bool FadeOnStart = true;

  // Shows the panel at alpha 0 and darkens it; at full dark the switcher's target loads. A fade
  // already running is replaced.
  void FadeToDark();
  // Clears the panel from its current alpha. A fade already running is replaced.
  void FadeToClear();

  // True while a fade routine runs.
  bool IsFading() const { return !fade_.IsDone(); }

 protected:
  void Start() override;

 private:
  engine::Routine<> FadeToClearRoutine();
  engine::Routine<> FadeToDarkRoutine();
  void SetAlpha(float alpha);

  engine::RoutineHandle fade_;
};

}  // namespace brisk::app
