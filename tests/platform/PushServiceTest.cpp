// The push service between a channel and a display (both fakes here): permission asked with the
// app's dialog and kept across runs, notifications shown only once allowed, on the desktop when it
// has a notification service and in the app otherwise, and an opened one bringing the app forward.

#include "platform/PushService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/FakePushService.h"
#include "platform/LogSinks.h"
#include "support/TempDir.h"

namespace brisk::platform {
namespace {

// Holds the fakes' handles and everything the service's callbacks record. Those callbacks capture
// the fixture, so counts such as dialogsShown add up over all the services one test makes.
class PushServiceTest : public ::testing::Test {
 protected:
  PushServiceTest() { log.AddSink(lines); }

  // Takes the raw pointers before ownership of the fakes moves into the service, so channel and
  // display are valid only while that service lives, and a second call points them at the new
  // one's fakes. Every service made in a test uses the same permission file, which is how a test
  // plays a second run of the app.
  std::unique_ptr<PushService> MakeService() {
    auto channelOwned = std::make_unique<FakePushChannel>();
    auto displayOwned = std::make_unique<FakeNotificationDisplay>();
    channel = channelOwned.get();
    display = displayOwned.get();
    auto made = std::make_unique<PushService>(std::move(channelOwned), std::move(displayOwned),
                                              dir / "push-permission.txt", log);
    // Keeps the response instead of calling it, so a test can look at the state while the dialog
    // is still up and then answer with answer(true) or answer(false).
    made->permissionDialog = [this](PermissionResponse respond) {
      ++dialogsShown;
      answer = std::move(respond);
    };
    made->inAppPresenter = [this](const PushNotification& notification, std::function<void()> opened) {
      inApp.push_back(notification);
      openInApp = std::move(opened);
    };
    made->raiseWindow = [this] { ++raised; };
    // The first field stays empty here; the subscription the channel receives is expected to carry
    // the id given to StartInit.
    made->subscriber = [] { return PushChannel::Subscriber{{}, "7", "ann@example.com", "token-7"}; };
    return made;
  }

  // With autoPrompt set and no answer kept, the dialog is already up when this returns, without a
  // Pump, so a test can call answer straight away.
  void Start(PushService& service, bool autoPrompt) {
    service.StartInit("6f1c2b4e-3d5a-4e7b-9c8d-0a1b2c3d4e5f")
        .HandleNotificationOpened([this](const PushNotification& n) { openedTitles.push_back(n.title); })
        .Settings({.autoPrompt = autoPrompt, .inAppLaunchUrl = false})
        .EndInit();
    service.SetInFocusDisplaying(InFocusDisplay::Notification);
  }

  // Queues the notification in the fake channel and pumps once, so its effects can be checked as
  // soon as this returns.
  void Arrive(PushService& service, const std::string& id, const std::string& title) {
    channel->incoming.push_back({id, title, "body of " + title});
    service.Pump();
  }

  test::TempDir dir;
  Logger log;
  std::shared_ptr<MemoryLogSink> lines = std::make_shared<MemoryLogSink>();
  FakePushChannel* channel = nullptr;
  FakeNotificationDisplay* display = nullptr;
  int dialogsShown = 0;
  int raised = 0;
  PermissionResponse answer;
  std::vector<PushNotification> inApp;
  std::function<void()> openInApp;
  std::vector<std::string> openedTitles;
};

TEST_F(PushServiceTest, NothingIsShownUntilThePlayerAllowsIt) {
  auto service = MakeService();
  Start(*service, false);
  EXPECT_EQ(dialogsShown, 0) << "no prompt without the automatic prompt";
  Arrive(*service, "1", "Before");
  EXPECT_TRUE(display->shown.empty());

  std::optional<bool> told;
  service->PromptForPushNotificationsWithUserResponse([&](bool yes) { told = yes; });
  // An empty callback is allowed: the answer then settles the permission without telling this
  // caller.
  service->PromptForPushNotificationsWithUserResponse({});  // a second ask waits for the same dialog
  EXPECT_EQ(dialogsShown, 1);
  answer(true);
  EXPECT_EQ(told, true);
  EXPECT_EQ(service->Permission(), true);
  Arrive(*service, "2", "After");
  // One entry, not two: "Before" came while nothing was allowed and is not shown late once
  // permission is given.
  ASSERT_EQ(display->shown.size(), 1u);
  EXPECT_EQ(display->shown[0].title, "After");
}

TEST_F(PushServiceTest, TheAnswerIsKeptAcrossRunsAndTheAutomaticPromptAsksOnlyOnce) {
  {
    // The inner scope destroys the first service before the next is made, so the answer can only
    // come back through the file.
    auto service = MakeService();
    Start(*service, true);
    ASSERT_EQ(dialogsShown, 1);
    answer(false);
    EXPECT_EQ(service->Permission(), false);
  }
  auto again = MakeService();
  EXPECT_EQ(again->Permission(), false);
  Start(*again, true);
  EXPECT_EQ(dialogsShown, 1) << "already answered";
  std::optional<bool> told;
  again->PromptForPushNotificationsWithUserResponse([&](bool yes) { told = yes; });
  EXPECT_EQ(dialogsShown, 1) << "an ask once answered shows no dialog";
  EXPECT_EQ(told, false) << "and has the kept answer at once";
}

TEST_F(PushServiceTest, ShowsOnTheDesktopOrInTheAppAndAnOpenedOneBringsTheAppForward) {
  auto service = MakeService();
  Start(*service, true);
  answer(true);

  Arrive(*service, "1", "Desktop");
  // The fake display reports an opening by id alone, and the service picks it up on the next Pump.
  // The handler still gets the title, so the service has to remember what it showed under "1".
  display->opened.push_back("1");
  service->Pump();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(openedTitles, std::vector<std::string>{"Desktop"});

  // Switched off after initialisation, so the choice between desktop and app has to be made for
  // each arrival.
  display->available = false;
  Arrive(*service, "2", "In app");
  ASSERT_EQ(inApp.size(), 1u);
  EXPECT_EQ(inApp[0].body, "body of In app");
  // An opening inside the app goes through the callback handed to the presenter and takes effect
  // at once, with no Pump between.
  openInApp();
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(openedTitles, (std::vector<std::string>{"Desktop", "In app"}));
}

TEST_F(PushServiceTest, SubscribesTheLoggedInPlayerWithTheAppIdOnceRunning) {
  auto service = MakeService();
  service->Pump();
  EXPECT_TRUE(channel->subscriptions.empty()) << "not before initialisation";
  // No prompt is shown and no permission given here, yet the channel is subscribed: subscribing
  // does not wait for the player's answer.
  Start(*service, false);
  service->Pump();
  service->Pump();
  ASSERT_EQ(channel->subscriptions.size(), 1u) << "once, while nothing changes";
  EXPECT_EQ(channel->subscriptions[0].appId, "6f1c2b4e-3d5a-4e7b-9c8d-0a1b2c3d4e5f");
  EXPECT_EQ(channel->subscriptions[0].token, "token-7");
}

TEST_F(PushServiceTest, InFocusDisplayNoneKeepsNotificationsAway) {
  auto service = MakeService();
  Start(*service, true);
  answer(true);
  // Permission is granted first and this overrides the mode set in Start, so only the None setting
  // can keep the notification away. Its arrival is still logged.
  service->SetInFocusDisplaying(InFocusDisplay::None);
  Arrive(*service, "1", "Quiet");
  EXPECT_TRUE(display->shown.empty());
  EXPECT_TRUE(inApp.empty());
  EXPECT_TRUE(lines->HasLine("Push notification arrived: Quiet"));
}

}  // namespace
}  // namespace brisk::platform
