#pragma once
// Start-up routing on the start screen: a logged-in player goes straight to the main menu.

#include "engine/Component.h"
#include "platform/SettingsStore.h"

namespace brisk::app {

class LoadScene;

class AutoLoginManager : public engine::Component {
 public:
  // `settings` must outlive the component.
  explicit AutoLoginManager(platform::SettingsStore& settings) : settings_(settings) {}

  // "AutoLogin" as read in the set-up step.
  int AutoLogin = 0;
  // The start screen's switcher; wired, not used by the routing. Non-owning.
  LoadScene* SceneChange = nullptr;

 protected:
  // Reads "AutoLogin"; 1 loads "MainMenu" at once, without a fade; anything else stays.
  void Start() override;

 private:
  platform::SettingsStore& settings_;
};

}  // namespace brisk::app
