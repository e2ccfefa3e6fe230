/*
 * Starts a coroutine that waits out the shown time and then calls Close, which destroys the object
 * holding this component.
 */
#include "app/menus/InAppNotificationBanner.h"

#include "engine/Application.h"

namespace brisk::app::menus {

void InAppNotificationBanner::Start() { StartCoroutine(CloseLater()); }

void InAppNotificationBanner::Close() { App().Destroy(Object()); }

engine::Routine<> InAppNotificationBanner::CloseLater() {
  co_await engine::WaitForSecondsRealtime{kShownSeconds};
  Close();
}

}  // namespace brisk::app::menus
