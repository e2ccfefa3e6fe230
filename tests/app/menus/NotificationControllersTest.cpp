// The three notification controllers over the fake platform: NotificationManger starts the push
// service without asking, FirstNotiPromptScript starts it and asks once, and NotificationTurnOnOff
// sets its label at set-up only, whatever the player answers later.

#include <gtest/gtest.h>

#include <string>

#include "app/core/ScreenNames.h"
#include "app/menus/FirstNotiPromptScript.h"
#include "app/menus/NotificationManger.h"
#include "app/menus/PushPresentation.h"
#include "../core/AppTestFixture.h"
#include "engine/Label.h"
#include "platform/FakePushService.h"

namespace brisk::app::menus {
namespace {

class NotificationControllersTest : public testing::AppTest {
 protected:
  NotificationControllersTest() {
    InstallPushPresentation(context);
    app.AddPump([this] { fake.platform->Pump(); });
  }

  platform::PushService& Push() { return *fake.platform->push; }
  std::string NotiText() { return app.Find("NotiText")->GetComponent<engine::Label>()->Text(); }
  void Press(const char* name) {
    app.GetInput().Press(*app.Find(name));
    app.RunFrames(2);
  }
  void OpenSettings() {
    ASSERT_TRUE(app.LoadScreen(std::string(screens::SettingsScene)));
    RunSeconds(1.0f);
  }
  std::size_t Dialogs() { return app.FindAll("NotificationPermission").size(); }
};

TEST_F(NotificationControllersTest, NotificationMangerStartsTheServiceWithoutAsking) {
  app.CreateObject("Manager").AddComponent<NotificationManger>(context);
  app.RunFrame();
  EXPECT_TRUE(Push().IsRunning());
  EXPECT_EQ(Push().AppId(), fake.platform->config.pushAppId);
  EXPECT_EQ(Dialogs(), 0u);
  EXPECT_FALSE(Push().Permission());
}

TEST_F(NotificationControllersTest, AskForNotiShowsOneDialogAndTheServiceKeepsTheAnswer) {
  auto& prompt = app.CreateObject("Prompt").AddComponent<FirstNotiPromptScript>(context);
  app.RunFrame();
  prompt.AskForNoti();
  app.RunFrame();
  EXPECT_TRUE(Push().IsRunning());
  EXPECT_EQ(Dialogs(), 1u) << "the automatic prompt and the ask share one dialog";
  Press("AllowNotificationsButton");
  EXPECT_EQ(Dialogs(), 0u);
  EXPECT_EQ(Push().Permission(), true);
}

TEST_F(NotificationControllersTest, TheLabelIsSetAtSetUpOnlyWhateverThePlayerAnswers) {
  OpenSettings();
  EXPECT_EQ(NotiText(), "Noticitcations Are Off.");
  Press("TurnNotiOnButton");
  ASSERT_EQ(Dialogs(), 1u);
  Press("AllowNotificationsButton");
  EXPECT_EQ(Push().Permission(), true);
  EXPECT_EQ(NotiText(), "Noticitcations Are Off.") << "not refreshed by the answer";

  OpenSettings();
  EXPECT_EQ(NotiText(), "Noticitcations Are On.");
  Press("TurnNotiOnButton");
  Press("DontAllowNotificationsButton");
  EXPECT_EQ(Push().Permission(), false);
  EXPECT_EQ(NotiText(), "Noticitcations Are On.");
}

TEST_F(NotificationControllersTest, ANotificationWithoutADesktopServiceShowsAsABannerThatOpensNothingElse) {
  app.CreateObject("Manager").AddComponent<NotificationManger>(context);
  app.RunFrame();
  Push().PromptForPushNotificationsWithUserResponse({});
  app.RunFrame();
  Press("AllowNotificationsButton");
  fake.notificationDisplay->available = false;
  fake.pushChannel->incoming.push_back({"5", "New prize", "A bike to win"});
  app.RunFrames(2);
  ASSERT_NE(app.Find("PushBanner"), nullptr);
  EXPECT_EQ(app.Find("PushTitle")->GetComponent<engine::Label>()->Text(), "New prize");
  const std::string screen = app.CurrentScreen();
  Press("PushBannerButton");
  EXPECT_EQ(app.Find("PushBanner"), nullptr);
  EXPECT_TRUE(fake.logLines->HasLine("Push notification opened: New prize"));
  EXPECT_EQ(app.CurrentScreen(), screen);
}

}  // namespace
}  // namespace brisk::app::menus
