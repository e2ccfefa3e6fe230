/*
 * Runs the push service's set-up as one chain closed by EndInit, then sets how notifications
 * appear in focus; callers differ only in the autoPrompt value they pass.
 */
#include "app/menus/PushStart.h"

#include "app/core/AppContext.h"

namespace brisk::app::menus {

void StartPushService(AppContext& context, bool autoPrompt) {
  platform::PushService& push = *context.Platform().push;
  push.StartInit(context.Platform().config.pushAppId)
      .HandleNotificationOpened([](const platform::PushNotification&) {})
      .Settings({.autoPrompt = autoPrompt, .inAppLaunchUrl = false})
      .EndInit();
  push.SetInFocusDisplaying(platform::InFocusDisplay::Notification);
}

}  // namespace brisk::app::menus
