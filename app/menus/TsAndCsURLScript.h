#pragma once
// The settings screen's button that opens the terms and conditions page of the product web site in the browser.

#include "engine/Component.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

class TsAndCsURLScript : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit TsAndCsURLScript(AppContext& context) : context_(context) {}

  // The button: opens the page; does not wait for the browser.
  void OpenURL();

 private:
  AppContext& context_;
};

}  // namespace brisk::app::menus
