#pragma once
// The loading screen of a screen whose content arrives late (the main menu, the ended
// competitions): it covers the screen until both lists report ready, then clears, and shows the
// tracking-permission prompt 10 seconds of scaled time later.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app {

class FadeScreenScript : public engine::Component {
 public:
  // Set by the controller that builds the open (or ended) competitions list.
  bool IsOpenCompReady = false;
  // Set by the controller that builds the entered (or ended) competitions list.
  bool IsActiveCompReady = false;
  // The loading screen; it carries its own SceneReload with FadeOnStart false. Non-owning.
  engine::GameObject* LoadingScreen = nullptr;
  // The tracking-permission prompt, shown later. Non-owning.
  engine::GameObject* AppTrackManager = nullptr;

  // Seconds of scaled time between lifting the loading screen and showing the prompt.
  static constexpr float kTrackingPromptDelaySeconds = 10.0f;

  // True once the loading screen has been lifted (it lifts once per visit).
  bool IsLoaded() const { return Loaded; }

 protected:
  void Update() override;

 private:
  engine::Routine<> ShowTrackingPrompt();

  bool Loaded = false;
};

}  // namespace brisk::app
