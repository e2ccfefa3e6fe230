#pragma once
// What the app gives the push service to show: its own permission dialog, the in-app banner for a
// notification when the desktop has no notification service, bringing the window to the front
// when one is opened, who is logged in for the push channel, and the watch for the player's wins
// that a notification naming a competition starts (WinWatcher.h).

#include <functional>

#include "engine/GameObject.h"
#include "platform/PushService.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

// Installs the hooks on the platform's push service; call once, after the context is built.
void InstallPushPresentation(AppContext& context);

// The permission dialog "NotificationPermission" over the current screen; either button closes it
// and hands `respond` the answer.
engine::GameObject& ShowNotificationPermissionDialog(AppContext& context, platform::PermissionResponse respond);

// The banner "PushBanner" at the top of the current screen for a few seconds; pressing it calls
// `opened` and closes it. A banner shown before is replaced.
engine::GameObject& ShowInAppNotification(AppContext& context, const platform::PushNotification& notification,
                                          std::function<void()> opened);

}  // namespace brisk::app::menus
