#pragma once
// Tells the push service when the permission dialog goes without an answer (its screen was left),
// so that the next ask shows the dialog again instead of waiting for one that is gone.

#include <functional>

#include "engine/Component.h"

namespace brisk::app::menus {

class PermissionDialogGuard : public engine::Component {
 public:
  bool answered = false;
  std::function<void()> closedUnanswered;

 protected:
  void OnDestroy() override;
};

}  // namespace brisk::app::menus
