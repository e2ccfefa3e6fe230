#pragma once
// The first-run notification prompt's button: starts the push service and asks the player for
// permission.

#include "engine/Component.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

class FirstNotiPromptScript : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit FirstNotiPromptScript(AppContext& context) : context_(context) {}

  // The prompt's button: initialises with the automatic prompt on, then asks; the answer is the
  // push service's to keep.
  void AskForNoti();

 private:
  AppContext& context_;
};

}  // namespace brisk::app::menus
