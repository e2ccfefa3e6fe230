// The three notification controllers over the fake platform: NotificationManger starts the push
// service without asking, FirstNotiPromptScript starts it and asks once, and NotificationTurnOnOff
// sets its label at set-up only, whatever the player answers later.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/menus/InAppNotificationBanner.h"
#include "app/menus/FirstNotiPromptScript.h"
#include "app/menus/NotificationManger.h"
#include "app/menus/PushPresentation.h"
#include "engine/FadeGroup.h"
#include "engine/Label.h"
#include "platform/FakePushService.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::menus {
namespace {

// The push service over a fake channel and display that the test steers.
class NotificationControllersTest : public test::AppTest {
 protected:
  // Puts a push service of the test's own in place of the platform's, then installs the
  // presentation, so that the service is already in place by then. The permission file lies in the
  // test's data directory.
  NotificationControllersTest() {
    auto channelOwned = std::make_unique<platform::FakePushChannel>();
    auto displayOwned = std::make_unique<platform::FakeNotificationDisplay>();
    // The pointers are taken before the moves below, which leave both owners null.
    channel = channelOwned.get();
    display = displayOwned.get();
    Platform().push = std::make_unique<platform::PushService>(std::move(channelOwned), std::move(displayOwned),
                                                              DataDirectory() / "push-permission.txt",
                                                              *Platform().log);
    InstallPushPresentation(Context());
  }

  platform::PushService& Push() { return *Platform().push; }
  std::string NotiText() { return Text("NotiText"); }
  void OpenSettings() { Open(screens::SettingsScene); }
  // A count rather than a lookup, so that a second dialog on top of the first would be noticed.
  std::size_t Dialogs() { return App().FindAll("NotificationPermission").size(); }

  // Both are owned by the push service and are valid only as long as Platform().push is the one
  // made in the constructor.
  platform::FakePushChannel* channel = nullptr;
  platform::FakeNotificationDisplay* display = nullptr;
};

TEST_F(NotificationControllersTest, NotificationMangerStartsTheServiceWithoutAsking) {
  // The component does its work at set-up, which the next frame runs.
  App().CreateObject("Manager").AddComponent<NotificationManger>(Context());
  RunFrame();
  EXPECT_TRUE(Push().IsRunning());
  EXPECT_EQ(Push().AppId(), Platform().config.pushAppId);
  EXPECT_EQ(Dialogs(), 0u);
  EXPECT_FALSE(Push().Permission());
}

TEST_F(NotificationControllersTest, AskForNotiShowsOneDialogAndTheServiceKeepsTheAnswer) {
  auto& prompt = App().CreateObject("Prompt").AddComponent<FirstNotiPromptScript>(Context());
  RunFrame();
  // The prompt has already asked by itself during the frame above, so this is the second ask while
  // the first is unanswered.
  prompt.AskForNoti();
  RunFrame();
  EXPECT_TRUE(Push().IsRunning());
  EXPECT_EQ(Dialogs(), 1u) << "the automatic prompt and the ask share one dialog";
  Press("AllowNotificationsButton");
  EXPECT_EQ(Dialogs(), 0u);
  EXPECT_EQ(Push().Permission(), true);
}

TEST_F(NotificationControllersTest, ADialogLeftWithItsScreenIsShownAgainOnTheNextAsk) {
  OpenSettings();
  Press("TurnNotiOnButton");
  ASSERT_EQ(Dialogs(), 1u);
  OpenSettings();  // the screen goes, and the dialog with it, unanswered
  EXPECT_EQ(Dialogs(), 0u);
  // Losing the dialog must not count as consent, or the ask below would show nothing.
  EXPECT_FALSE(Push().Permission());
  Press("TurnNotiOnButton");
  EXPECT_EQ(Dialogs(), 1u);
}

TEST_F(NotificationControllersTest, TheLabelIsSetAtSetUpOnlyWhateverThePlayerAnswers) {
  OpenSettings();
  EXPECT_EQ(NotiText(), "Noticitcations Are Off.");
  Press("TurnNotiOnButton");
  ASSERT_EQ(Dialogs(), 1u);
  Press("AllowNotificationsButton");
  EXPECT_EQ(Push().Permission(), true);
  EXPECT_EQ(NotiText(), "Noticitcations Are Off.") << "not refreshed by the answer";

  // Opening the screen again builds a new label, and its set-up reads the answer kept by the
  // service.
  OpenSettings();
  EXPECT_EQ(NotiText(), "Noticitcations Are On.");
  Press("TurnNotiOnButton");
  EXPECT_EQ(Dialogs(), 0u) << "an answered permission is not asked again";
  EXPECT_EQ(Push().Permission(), true);
  EXPECT_EQ(NotiText(), "Noticitcations Are On.");
}

TEST_F(NotificationControllersTest, ANotificationWithoutADesktopServiceShowsAsABannerThatOpensNothingElse) {
  App().CreateObject("Manager").AddComponent<NotificationManger>(Context());
  RunFrame();
  Push().PromptForPushNotificationsWithUserResponse({});
  RunFrame();
  Press("AllowNotificationsButton");
  // Switched off only after the permission is given and before the message arrives, so the message
  // has to take the banner path.
  display->available = false;
  // Queued on the fake channel; the frames that follow let the service collect it and show it. The
  // second field is the title.
  channel->incoming.push_back({"5", "New prize", "A bike to win"});
  RunFrames(2);
  ASSERT_NE(App().Find("PushBanner"), nullptr);
  EXPECT_EQ(Text("PushTitle"), "New prize");
  // A copy, to compare with after the press: opening the notification is logged but must not
  // change the screen.
  const std::string screen = App().CurrentScreen();
  Press("PushBannerButton");
  EXPECT_TRUE(RunUntil([&] { return App().Find("PushBanner") == nullptr; })) << "gone after its way out";
  EXPECT_TRUE(LogHas("Push notification opened: New prize"));
  EXPECT_EQ(App().CurrentScreen(), screen);
}

// The banner drops in below the wallet's totals, never over them, and rises out when its time is
// up; for less motion it only fades, in the same place.
TEST_F(NotificationControllersTest, TheBannerEntersBelowTheWalletTotalsAndLeavesWhenItsTimeIsUp) {
  // Both rows share one app, so each writes the motion setting before it opens the menu and shows
  // a new banner.
  for (const bool reduced : {false, true}) {
    const test::TableCase row(reduced ? "reduced motion" : "full motion");
    LogIn("7", "Wanda", "walker@example.com", "token");
    SetTotals("3", "40");
    Settings().SetInt(keys::ReduceMotion, reduced ? 1 : 0);
    Open(screens::MainMenu);
    // Shown directly, without the push service, so that the frames counted below start at the
    // banner itself.
    ShowInAppNotification(Context(), {"9", "New prize", "A bike to win"}, {});
    RunFrames(3);
    engine::GameObject& card = Object("PushBannerButton");
    // Three frames in, this is the resting place only with reduced motion; with full motion the
    // card is still sliding.
    const float restY = card.Rect().position.y;
    EXPECT_LT(Object("PushBanner").GetComponent<engine::FadeGroup>()->alpha, 1.0f) << "fading in";
    RunFrames(20);
    // Checks both rows at once: with reduced motion the card must not have moved in the 20 frames,
    // with full motion it must have.
    EXPECT_EQ(reduced, card.Rect().position.y == restY) << "only the full motion slides";
    // The lower edge of whichever pill reaches further down; y grows downwards, so a card top at
    // or beyond it overlaps neither.
    const float pillsBottom = std::max(Object("CoinTotalTextPill").WorldRect().Bottom(),
                                       Object("TicketTotalTextPill").WorldRect().Bottom());
    EXPECT_GE(card.WorldRect().y, pillsBottom) << "clear of the totals";

    // With the 3 and 20 frames already run, this comes to the shown time plus 3 frames: the time
    // is just up and the banner has begun to leave.
    RunFrames(static_cast<int>(InAppNotificationBanner::kShownSeconds * 60.0f) - 20);
    ASSERT_NE(App().Find("PushBanner"), nullptr) << "on its way out, not gone in one frame";
    // The way out may take at most 30 more frames, half a second, which also leaves no banner
    // behind for the next row.
    EXPECT_TRUE(RunUntil([&] { return App().Find("PushBanner") == nullptr; }, {.frames = 30}));
  }
}

}  // namespace
}  // namespace brisk::app::menus
