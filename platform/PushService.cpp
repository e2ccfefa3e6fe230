#include "platform/PushService.h"

#include <utility>

#include "platform/Log.h"

namespace brisk::platform {
namespace {

// Opened notifications are looked up among the last ones shown.
constexpr std::size_t kShownKept = 32;
// Counted in calls of Pump: at 60 frames a second, 30 of them are half a second.
constexpr unsigned kPumpsPerSubscriberCheck = 30;

}  // namespace

PushService::PushService(std::unique_ptr<PushChannel> channel, std::unique_ptr<NotificationDisplay> display,
                         std::filesystem::path permissionFile, Logger& log)
    : channel_(std::move(channel)),
      display_(std::move(display)),
      log_(log),
      permission_("Push notification permission", std::move(permissionFile), log) {}

PushService::~PushService() { *alive_ = false; }

PushService::InitBuilder& PushService::InitBuilder::HandleNotificationOpened(NotificationOpenedHandler handler) {
  opened_ = std::move(handler);
  return *this;
}

PushService::InitBuilder& PushService::InitBuilder::Settings(PushInitSettings settings) {
  settings_ = settings;
  return *this;
}

void PushService::InitBuilder::EndInit() { service_.ApplyInit(*this); }

PushService::InitBuilder PushService::StartInit(std::string appId) { return InitBuilder(*this, std::move(appId)); }

void PushService::ApplyInit(InitBuilder& builder) {
  if (running_ && builder.appId_ != appId_) log_.Warning("Push service started again with another app id");
  appId_ = std::move(builder.appId_);
  opened_ = std::move(builder.opened_);
  settings_ = builder.settings_;
  running_ = true;
  if (settings_.autoPrompt && !permission_.Answer()) PromptForPushNotificationsWithUserResponse({});
}

void PushService::SetInFocusDisplaying(InFocusDisplay display) { inFocus_ = display; }

void PushService::PromptForPushNotificationsWithUserResponse(PermissionResponse response) {
  permission_.Request(permissionDialog, std::move(response));
}

void PushService::Pump() {
  if (display_) {
    display_->Pump();
    for (const std::string& id : display_->TakeOpened()) Opened(id);
  }
  if (!running_ || !channel_) return;
  // Who is logged in changes only on a login or logout: a look twice a second is soon enough.
  if (subscriber && pumps_++ % kPumpsPerSubscriberCheck == 0) {
    PushChannel::Subscriber wanted = subscriber();
    wanted.appId = appId_;
    if (wanted != subscribed_) {
      channel_->Subscribe(wanted);
      subscribed_ = std::move(wanted);
    }
  }
  if (channel_->IsOpen() != channelOpen_) {
    channelOpen_ = !channelOpen_;
    log_.Log(channelOpen_ ? "Push channel open" : "Push channel closed");
  }
  for (const PushNotification& notification : channel_->TakeArrived()) {
    log_.Log("Push notification arrived: " + notification.title);
    if (permission_.Answer() != true || inFocus_ == InFocusDisplay::None) continue;
    Present(notification);
  }
}

void PushService::Present(const PushNotification& notification) {
  // Remembered before showing, so an opening can be matched; the 33rd pushes out the oldest, whose
  // opening is then ignored.
  shown_.push_back(notification);
  if (shown_.size() > kShownKept) shown_.erase(shown_.begin());
  if (inFocus_ == InFocusDisplay::Notification && display_ && display_->Available() && display_->Show(notification)) {
    return;
  }
  if (inAppPresenter) {
    inAppPresenter(notification, [alive = std::weak_ptr<bool>(alive_), this, id = notification.id] {
      if (!alive.expired()) Opened(id);
    });
  }
}

void PushService::Opened(const std::string& id) {
  for (const PushNotification& notification : shown_) {
    if (notification.id != id) continue;
    log_.Log("Push notification opened: " + notification.title);
    if (raiseWindow) raiseWindow();
    if (opened_) opened_(notification);
    return;
  }
}

}  // namespace brisk::platform
