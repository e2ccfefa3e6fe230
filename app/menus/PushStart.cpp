#include "app/menus/PushStart.h"

#include "app/competitions/OpenCompetition.h"
#include "app/core/AppContext.h"

namespace brisk::app::menus {

void StartPushService(AppContext& context, bool autoPrompt) {
  platform::PushService& push = *context.Platform().push;
  push.StartInit(context.Platform().config.pushAppId)
      .HandleNotificationOpened([&context](const platform::PushNotification& notification) {
        // One that names a competition opens it; any other only brings the app to the front.
        if (!notification.competitionId.empty()) competitions::OpenCompetition(context, notification.competitionId);
      })
      .Settings({.autoPrompt = autoPrompt, .inAppLaunchUrl = false})
      .EndInit();
  push.SetInFocusDisplaying(platform::InFocusDisplay::Notification);
}

}  // namespace brisk::app::menus
