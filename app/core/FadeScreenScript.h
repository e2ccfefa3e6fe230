#pragma once
// The loading screen of a screen whose content arrives late (the main menu, the ended
// competitions): it covers the screen until both lists report ready, then clears, and asks for the
// tracking permission 10 seconds of scaled time later. The platform shows the tracking prompt only
// for the first ask it has no answer to, as a phone's permission service does: once the player
// has answered, later asks get the kept answer at once and the prompt stays away. The prompt
// never comes up while the player's finger is down on a control.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/Permission.h"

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
  // The permission the prompt asks for. Non-owning; null shows the prompt without asking.
  platform::Permission* Tracking = nullptr;

  // Seconds of scaled time between lifting the loading screen and showing the prompt.
  static constexpr float kTrackingPromptDelaySeconds = 10.0f;

  // True once the loading screen has been lifted (it lifts once per visit).
  bool IsLoaded() const { return Loaded; }
  // The prompt's buttons: closes the prompt and hands the player's answer to the permission.
  void AnswerTracking(bool granted);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine<> ShowTrackingPrompt();

  bool Loaded = false;
  platform::Permission::Response trackingAnswer_;  // while the prompt is up for the permission
};

}  // namespace brisk::app
