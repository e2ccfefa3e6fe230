/*
 * Starts the push service before asking it to prompt, and ignores the answer passed to the
 * callback.
 */
#include "app/menus/FirstNotiPromptScript.h"

#include "app/core/AppContext.h"
#include "app/menus/PushStart.h"

namespace brisk::app::menus {

void FirstNotiPromptScript::AskForNoti() {
  StartPushService(context_, true);
  context_.Platform().push->PromptForPushNotificationsWithUserResponse([](bool) {});
}

}  // namespace brisk::app::menus
