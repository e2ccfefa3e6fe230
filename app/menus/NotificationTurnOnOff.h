#pragma once
// The settings screen's notifications row: says whether notifications are on, and asks for
// permission again on request.

#include "engine/Component.h"
#include "engine/Label.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

inline constexpr char kNotificationsOnText[] = "Noticitcations Are On.";
inline constexpr char kNotificationsOffText[] = "Noticitcations Are Off.";

class NotificationTurnOnOff : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit NotificationTurnOnOff(AppContext& context) : context_(context) {}

  engine::Label* NotiText = nullptr;  // wired by the screen. Non-owning.
  bool NotiIsOn = false;              // set by the screen when it is built

  // The button: asks for permission; the label keeps what it said at set-up.
  void TurnNotiOn();

 protected:
  void Start() override;

 private:
  AppContext& context_;
};

}  // namespace brisk::app::menus
