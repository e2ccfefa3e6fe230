#pragma once
// The settings screen's button that opens the product web site's home page in the browser.

#include "engine/Component.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

class BuyDevDrinkScript : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit BuyDevDrinkScript(AppContext& context) : context_(context) {}

  // The button: opens the page; does not wait for the browser.
  void OpenURL();

 private:
  AppContext& context_;
};

}  // namespace brisk::app::menus
