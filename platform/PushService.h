#pragma once
// Push notifications: the operator's messages reach the running app through a push channel (the
// game server's stream), and each one is shown while the app runs as a desktop notification, or
// inside the app where the desktop has no notification service. The player's permission is asked
// for with the app's own dialog and kept by this service, in the data directory.
//
// The app starts the service like this (the builder mirrors the phone services' set-up):
//
//   push.StartInit(appId)
//       .HandleNotificationOpened([](const PushNotification&) {})
//       .Settings({.autoPrompt = false, .inAppLaunchUrl = false})
//       .EndInit();
//   push.SetInFocusDisplaying(InFocusDisplay::Notification);
//
// Everything here runs on the main loop; Pump() hands over what the channel and the display
// received on their own threads and buses.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Permission.h"

namespace brisk::platform {

class Logger;

// One notification as it arrives.
struct PushNotification {
  std::string id;
  std::string title;
  std::string body;
};

// What to do with a notification that arrives while the app is in front.
enum class InFocusDisplay { None, InAppAlert, Notification };

struct PushInitSettings {
  bool autoPrompt = true;      // ask for permission on its own when initialisation ends
  bool inAppLaunchUrl = true;  // open a notification's web link inside the app
};

using NotificationOpenedHandler = std::function<void(const PushNotification&)>;
using PermissionResponse = Permission::Response;

// Where notifications come from: the game server's stream, or a fake. Polled on the main loop.
class PushChannel {
 public:
  virtual ~PushChannel() = default;
  // Who the stream is for, as form fields of the channel request; empty when nobody is logged in.
  struct Subscriber {
    std::string appId;
    std::string userId, email, token;
    bool operator==(const Subscriber&) const = default;
  };
  // Opens (or re-opens) the stream for `subscriber`; a subscriber with no token closes it.
  virtual void Subscribe(const Subscriber& subscriber) = 0;
  // The notifications that arrived since the last call, in order.
  virtual std::vector<PushNotification> TakeArrived() = 0;
  // True once the server refused the subscriber's session; cleared by the next Subscribe.
  virtual bool SessionRefused() const { return false; }
  // True while the stream is open and notifications can arrive.
  virtual bool IsOpen() const { return false; }
};

// Where notifications are shown outside the app: the desktop's notification service, or a fake.
class NotificationDisplay {
 public:
  virtual ~NotificationDisplay() = default;
  // Whether a notification service is there to show them.
  virtual bool Available() = 0;
  // Shows `notification`; false when it could not be handed over.
  virtual bool Show(const PushNotification& notification) = 0;
  // The ids of shown notifications the player opened since the last call.
  virtual std::vector<std::string> TakeOpened() = 0;
  // Handles the bus's traffic; called once per frame.
  virtual void Pump() {}
};

class PushService {
 public:
  // `permissionFile` keeps the player's answer across runs; `log` must outlive the service.
  PushService(std::unique_ptr<PushChannel> channel, std::unique_ptr<NotificationDisplay> display,
              std::filesystem::path permissionFile, Logger& log);
  ~PushService();

  class InitBuilder {
   public:
    InitBuilder& HandleNotificationOpened(NotificationOpenedHandler handler);
    InitBuilder& Settings(PushInitSettings settings);
    // The service runs for the app id given to StartInit.
    void EndInit();

   private:
    friend class PushService;
    InitBuilder(PushService& service, std::string appId) : service_(service), appId_(std::move(appId)) {}
    PushService& service_;
    std::string appId_;
    NotificationOpenedHandler opened_;
    PushInitSettings settings_;
  };

  // Begins initialisation for the push application id `appId`; may run again (same id).
  InitBuilder StartInit(std::string appId);
  void SetInFocusDisplaying(InFocusDisplay display);
  // Asks the player with the app's dialog; `response` gets the answer on the main loop (false at
  // once when the app has no dialog). The answer is kept: once answered, an ask gets the kept
  // answer at once and shows no dialog, as a phone's permission service does.
  void PromptForPushNotificationsWithUserResponse(PermissionResponse response);

  // The app's dialog closed without an answer (its screen was left): the question stays open and
  // the waiting responses are dropped, so that the next ask shows the dialog again.
  void PermissionDialogClosed() { permission_.DialogClosed(); }

  // The player's kept answer; nullopt when never asked.
  std::optional<bool> Permission() const { return permission_.Answer(); }
  bool IsRunning() const { return running_; }
  const std::string& AppId() const { return appId_; }

  // What the app supplies, once, before the first screen.
  // The app's permission dialog: shows it and calls the response with the answer.
  std::function<void(PermissionResponse)> permissionDialog;
  // Shows a notification inside the app; `opened` is to be called when the player opens it.
  std::function<void(const PushNotification&, std::function<void()> opened)> inAppPresenter;
  // Brings the app's window to the front (when a notification is opened).
  std::function<void()> raiseWindow;
  // Who is logged in, read whenever the service checks its subscription.
  std::function<PushChannel::Subscriber()> subscriber;

  // Main loop, once per frame: keeps the subscription current and shows what arrived.
  void Pump();

 private:
  void ApplyInit(InitBuilder& builder);
  void Present(const PushNotification& notification);
  void Opened(const std::string& id);

  std::unique_ptr<PushChannel> channel_;
  std::unique_ptr<NotificationDisplay> display_;
  Logger& log_;
  platform::Permission permission_;
  bool running_ = false;
  std::string appId_;
  NotificationOpenedHandler opened_;
  PushInitSettings settings_;
  InFocusDisplay inFocus_ = InFocusDisplay::InAppAlert;
  PushChannel::Subscriber subscribed_;
  std::vector<PushNotification> shown_;  // the last few shown, to find an opened one by id
  bool channelOpen_ = false;
  unsigned pumps_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brisk::platform
