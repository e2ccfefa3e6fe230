/*
 * Delegates to the shared StartPushService with autoPrompt false when the component starts.
 */
#include "app/menus/NotificationManger.h"

#include "app/menus/PushStart.h"

namespace brisk::app::menus {

void NotificationManger::Start() { StartPushService(context_, false); }

}  // namespace brisk::app::menus
