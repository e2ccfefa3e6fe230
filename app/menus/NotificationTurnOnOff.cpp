/*
 * Writes the label once, at Start, so the screen must set NotiText and NotiIsOn before then; the
 * button's request passes an empty callback, so the answer does not come back here.
 */
#include "app/menus/NotificationTurnOnOff.h"

#include "app/core/AppContext.h"

namespace brisk::app::menus {

void NotificationTurnOnOff::Start() {
  if (NotiText) NotiText->SetText(NotiIsOn ? kNotificationsOnText : kNotificationsOffText);
}

void NotificationTurnOnOff::TurnNotiOn() { context_.Platform().push->PromptForPushNotificationsWithUserResponse({}); }

}  // namespace brisk::app::menus
