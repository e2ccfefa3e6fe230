// Push notifications end to end: the game server in-process with its push channel, a player's
// app holding the channel open through the real push service, the operator's admin command
// queueing a notification, and the desktop's notification service (a recording one on a private
// session bus) showing it; clicking it brings the app forward.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/CurlHttpClient.h"
#include "platform/DbusNotificationDisplay.h"
#include "platform/LogSinks.h"
#include "platform/PushService.h"
#include "platform/ServerPushChannel.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "server/GameServer.h"
#include "server/admin/AdminCommands.h"
#include "server/store/OpenStore.h"
#include "support/PrivateSessionBus.h"
#include "support/PumpUntil.h"
#include "support/TableCase.h"
#include "support/TempDir.h"

namespace brisk::test {
namespace {

namespace fields = protocol::fields;
constexpr std::string_view kAppId = protocol::endpoints::kDefaultPushAppId;

// Tests create their push services and channels as locals, so these are destroyed before the
// fixture's server, log and counters that they use through references and captured pointers.
class PushChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.AddSink(lines);
    server::ServerConfig config;
    config.database = (dir / "server.db").string();
    config.picturesDir = dir / "pictures";
    // Port 0 lets the system pick a free port. The one really bound comes back from Start and goes
    // into baseUrl, so runs side by side do not collide.
    config.port = 0;
    config.networkThreads = 2;
    config.passwordCost = server::PasswordCost::TestOnly;
    server = std::make_unique<server::GameServer>(config);
    auto port = server->Start();
    ASSERT_TRUE(port) << port.ErrorText();
    baseUrl = "http://127.0.0.1:" + std::to_string(*port);
    player = SignUp("ann.push@example.com");
    // SignUp reports trouble only as a non-fatal failure, so this check is what stops a test from
    // running on without a session.
    ASSERT_FALSE(player.token.empty());
  }

  // Blocks until the reply is in and uses a client of its own for each call. Ann's and Ben's
  // accounts differ only in the email passed here; name, cell number and password are the same.
  protocol::AccountRecord SignUp(const std::string& email) {
    platform::CurlHttpClient http(log);
    protocol::UrlForm form;
    form.Add(std::string(fields::kSignUpName), "Ann")
        .Add(std::string(fields::kSignUpSurname), "Push")
        .Add(std::string(fields::kSignUpEmail), email)
        .Add(std::string(fields::kSignUpCell), "0820000001")
        .Add(std::string(fields::kPassword), "a fine password")
        .Add(std::string(fields::kReferralCode), "")
        .Add(std::string(fields::kExternalId), "");
    auto request = http.PostForm(baseUrl + std::string(protocol::endpoints::kSignUp), form, 10);
    EXPECT_TRUE(PumpUntilDone(http, *request));
    return protocol::AccountRecord::Read(request->Outcome().text);
  }

  // The operator's command, as `brisklane-server admin send-notification` runs it.
  std::string SendNotification(server::NotificationInput input) {
    // Opens the same database file the running server was configured with, through a separate
    // store. The command therefore shares no objects with the server, and the notification reaches
    // it by way of the stored data.
    auto store = server::OpenStore((dir / "server.db").string());
    EXPECT_TRUE(store) << store.ErrorText();
    server::Clock clock;
    server::AdminCommands admin(**store, clock, dir / "pictures");
    auto sent = admin.SendNotification(input);
    // Success and failure are folded into one string, the failure prefixed with "error: ", so a
    // test can compare either outcome directly.
    return sent ? *sent : "error: " + sent.ErrorText();
  }

  // The bus address decides where notifications show: a private bus leads to the recording
  // desktop, while an address nobody listens on leaves the in-app presenter.
  std::unique_ptr<platform::PushService> MakeService(const std::string& busAddress) {
    auto channel = std::make_unique<platform::ServerPushChannel>(baseUrl + std::string(protocol::endpoints::kPushChannel), log);
    auto display = std::make_unique<platform::DbusNotificationDisplay>("Brisklane", log, busAddress);
    auto service = std::make_unique<platform::PushService>(std::move(channel), std::move(display),
                                                           dir / "push-permission.txt", log);
    service->permissionDialog = [](platform::PermissionResponse respond) { respond(true); };
    service->raiseWindow = [this] { ++raised; };
    // Reads the fixture's token when called, not when the service is made, and does not fall back
    // to player.token. A test has to set token before the service asks for its subscriber.
    service->subscriber = [this] {
      return platform::PushChannel::Subscriber{{}, player.userID, player.email, token};
    };
    service->StartInit(std::string(kAppId))
        .HandleNotificationOpened([this](const platform::PushNotification& n) { opened.push_back(n.title); })
        .Settings({.autoPrompt = true, .inAppLaunchUrl = false})
        .EndInit();
    service->SetInFocusDisplaying(platform::InFocusDisplay::Notification);
    return service;
  }

  // Pumps like the main loop (a frame every 2 ms) until `done`; false after five seconds.
  static bool PumpUntil(platform::PushService& service, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the first pump, so one that already holds returns true
    // without pumping at all.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      service.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Declared before the server so that it is destroyed after it: the database and pictures folder
  // outlive the server that uses them.
  TempDir dir;
  platform::Logger log;
  std::shared_ptr<platform::MemoryLogSink> lines = std::make_shared<platform::MemoryLogSink>();
  std::unique_ptr<server::GameServer> server;
  std::string baseUrl;
  protocol::AccountRecord player;
  std::string token;
  int raised = 0;
  std::vector<std::string> opened;
};

TEST_F(PushChannelTest, TheAdminCommandsNotificationReachesTheRunningAppAndShowsOnTheDesktop) {
  PrivateSessionBus bus;
  ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
  RecordingNotificationServer desktop(bus.Address());
  ASSERT_TRUE(desktop.Ready());
  token = player.token;
  auto service = MakeService(bus.Address());
  // Queueing starts only once the channel is open, so the test covers delivery to a running app.
  ASSERT_TRUE(PumpUntil(*service, [&] { return lines->HasLine("Push channel open"); }));

  // The ids count from 1 because each test gets a fresh database. No player id means everyone; the
  // next call names Ann alone.
  EXPECT_EQ(SendNotification({"Winner drawn", "See who won the bike", std::nullopt}), "queued notification 1 for every player");
  EXPECT_EQ(SendNotification({"Just for Ann", "", std::stoll(player.userID)}),
            "queued notification 2 for player " + player.userID);
  ASSERT_TRUE(PumpUntil(*service, [&] { return desktop.Calls().size() == 2; }));
  EXPECT_EQ(desktop.Calls()[0].summary, "Winner drawn");
  EXPECT_EQ(desktop.Calls()[0].body, "See who won the bike");
  EXPECT_EQ(desktop.Calls()[1].summary, "Just for Ann");

  // The wait above ends when the desktop has both calls, which can be before the app has read the
  // ids sent back. These pumps give it time to do so, since a click names its notification by id.
  service->Pump();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  service->Pump();
  desktop.Click(desktop.Calls()[0].id);
  ASSERT_TRUE(PumpUntil(*service, [&] { return raised == 1; }));
  // Exactly one title: the notification that was not clicked must not count as opened.
  EXPECT_EQ(opened, std::vector<std::string>{"Winner drawn"});
}

TEST_F(PushChannelTest, ANotificationForAnotherPlayerDoesNotArrive) {
  const protocol::AccountRecord ben = SignUp("ben.push@example.com");
  token = player.token;
  auto service = MakeService("unix:path=/nonexistent/bus");
  std::vector<std::string> inApp;
  service->inAppPresenter = [&](const platform::PushNotification& n, std::function<void()>) { inApp.push_back(n.title); };
  ASSERT_TRUE(PumpUntil(*service, [&] { return lines->HasLine("Push channel open"); }));
  // Ben's is queued first on purpose. Once Ann's has arrived, a wrongly delivered one would be
  // expected ahead of it, so the test need not wait out a timeout to show that nothing came.
  SendNotification({"For Ben", "", std::stoll(ben.userID)});
  SendNotification({"For Ann", "", std::stoll(player.userID)});
  ASSERT_TRUE(PumpUntil(*service, [&] { return !inApp.empty(); }));
  EXPECT_EQ(inApp, std::vector<std::string>{"For Ann"}) << "shown in the app: the desktop has no bus here";
}

TEST_F(PushChannelTest, TheChannelRefusesAStaleSessionAndAnotherAppId) {
  struct Case {
    const char* what;
    std::string appId, token;
    // Both rows leave the channel closed; this tells a refused session apart from a refusal for
    // another reason.
    bool sessionRefused;
  };
  const Case cases[] = {
      {"unknown token", std::string(kAppId), std::string(43, 'A'), true},
      {"another app id", "00000000-0000-0000-0000-000000000000", player.token, false},
  };
  for (const Case& c : cases) {
    const TableCase row(c.what);
    // The log keeps the lines of earlier rows, so the wait below looks for growth beyond this
    // count and takes the first new line as the answer.
    const std::size_t before = lines->Lines().size();
    platform::ServerPushChannel channel(baseUrl + std::string(protocol::endpoints::kPushChannel), log);
    channel.Subscribe({c.appId, player.userID, player.email, c.token});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline && lines->Lines().size() == before) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(channel.SessionRefused(), c.sessionRefused);
    EXPECT_FALSE(channel.IsOpen());
  }
  EXPECT_TRUE(lines->Contains("The push channel was refused: Error"));
}

TEST_F(PushChannelTest, AChannelClosedByTheSameAccountsFifthComesBackAndStillReceives) {
  const std::string url = baseUrl + std::string(protocol::endpoints::kPushChannel);
  const platform::PushChannel::Subscriber subscriber{std::string(kAppId), player.userID, player.email, player.token};
  // Nothing is pumped here, as these channels are used without a service. The condition is called
  // once more after the loop, so it must still hold when asked again after first coming true.
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  };
  std::vector<std::unique_ptr<platform::ServerPushChannel>> phones;
  for (int i = 0; i < 5; ++i) {
    phones.push_back(std::make_unique<platform::ServerPushChannel>(url, log));
    phones.back()->Subscribe(subscriber);
    // Waiting for each channel to open before starting the next fixes their order, which makes the
    // front one the oldest.
    ASSERT_TRUE(waitFor([&] { return phones.back()->IsOpen(); })) << "phone " << i;
  }
  platform::ServerPushChannel& oldest = *phones.front();
  // The closed state is seen only by polling every 2 ms, so the channel has to stay down longer
  // than that before it reconnects.
  ASSERT_TRUE(waitFor([&] { return !oldest.IsOpen(); })) << "the fifth closed the oldest";
  ASSERT_TRUE(waitFor([&] { return oldest.IsOpen(); })) << "a closed stream is not a refusal: it comes back";
  EXPECT_FALSE(oldest.SessionRefused());
  SendNotification({"Back again", "", std::stoll(player.userID)});
  std::vector<platform::PushNotification> arrived;
  EXPECT_TRUE(waitFor([&] {
    // Arrivals are gathered across polls into one list, so the condition stays true on the extra
    // call even when that call takes nothing new.
    for (auto& n : oldest.TakeArrived()) arrived.push_back(n);
    return !arrived.empty();
  }));
  ASSERT_FALSE(arrived.empty());
  EXPECT_EQ(arrived.front().title, "Back again");
}

TEST_F(PushChannelTest, TheAdminCommandRefusesTextsThatWouldBreakTheRecord) {
  EXPECT_EQ(SendNotification({"", "body", std::nullopt}), "error: the title must not be empty");
  // The bar separates fields in the protocol's text records, so inside a title it would read as
  // the start of another field.
  EXPECT_NE(SendNotification({"a | b", "", std::nullopt}).find("error: the title"), std::string::npos);
  EXPECT_NE(SendNotification({"t", "line\nbreak", std::nullopt}).find("error: the body"), std::string::npos);
  // Only Ann has signed up in this test's fresh database, so 999 belongs to nobody.
  EXPECT_EQ(SendNotification({"t", "", 999}), "error: no player has the id 999");
}

}  // namespace
}  // namespace brisk::test
