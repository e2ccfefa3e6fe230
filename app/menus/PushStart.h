#pragma once
// The push service's set-up that NotificationManger and FirstNotiPromptScript share: the app's
// push application id, a notification-opened handler that opens the competition a notification
// names (opening any other only brings the app to the front), links kept out of the app, and
// notifications shown while in front.

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

// Initialises the push service; `autoPrompt` lets it ask for permission on its own.
void StartPushService(AppContext& context, bool autoPrompt);

}  // namespace brisk::app::menus
