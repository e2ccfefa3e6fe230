#pragma once
// Closes the in-app notification banner after a few seconds of real time (it also shows while
// the no-internet overlay holds the game time still), through its way out when it has one.

#include "engine/Component.h"

namespace brisk::app::menus {

class InAppNotificationBanner : public engine::Component {
 public:
  static constexpr float kShownSeconds = 6.0f;

  // Plays the banner's way out and then destroys it.
  void Close();

 protected:
  void Start() override;

 private:
  engine::Routine<> CloseLater();
};

}  // namespace brisk::app::menus
