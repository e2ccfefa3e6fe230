#pragma once
// Starts the push service without asking the player anything; carried by the main menu.

#include "engine/Component.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

class NotificationManger : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit NotificationManger(AppContext& context) : context_(context) {}

 protected:
  void Start() override;

 private:
  AppContext& context_;
};

}  // namespace brisk::app::menus
