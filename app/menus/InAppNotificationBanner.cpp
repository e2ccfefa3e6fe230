/*
 * Ends the in-app banner: a timer begun in Start and any outside caller both go through Close,
 * which destroys the object at once or after its Appearance has hidden it.
 */
#include "app/menus/InAppNotificationBanner.h"

#include "engine/Application.h"
#include "engine/Appearance.h"

namespace brisk::app::menus {

void InAppNotificationBanner::Start() { StartCoroutine(CloseLater()); }

void InAppNotificationBanner::Close() {
  auto* appearance = GetComponent<engine::Appearance>();
  if (appearance == nullptr) {
    App().Destroy(Object());
    return;
  }
  appearance->Hide([this] { App().Destroy(Object()); });
}

engine::Routine<> InAppNotificationBanner::CloseLater() {
  co_await engine::WaitForSecondsRealtime{kShownSeconds};
  Close();
}

}  // namespace brisk::app::menus
