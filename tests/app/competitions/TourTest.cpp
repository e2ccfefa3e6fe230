// The offscreen tour (tools/tour.script) played against the real game server with the demo
// catalogue: a new player registers, allows notifications and gets one from the operator, plays a
// coin drop, buys a ticket, votes, walks and converts the steps, enters the free draw twice and a
// ticketed competition once, follows a refusal for too few tickets to the exchange, opens the
// winners and the links, watches a rewarded ad and skips one, looks at the wallet history,
// converts steps by ad, logs out, sets a new password with a mailed code and logs in with it, opens
// a competition the operator announces from the notification, enters it and wins it when the
// server draws it at its end ("You won", and "You" among the winners), changes the password, and
// sees the saved competitions while the server is down, then the current ones once it is back.
// Afterwards the server's books must agree with what the phone did.

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "app/core/AdOverlay.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/TextSize.h"
#include "app/core/Theme.h"
#include "app/core/session/SessionRunner.h"
#include "app/core/session/SessionScript.h"
#include "app/menus/PushPresentation.h"
#include "platform/FakePushService.h"
#include "platform/HouseAdService.h"
#include "platform/ServerPushChannel.h"
#include "platform/SimulatedWalker.h"
#include "platform/StepCounter.h"
#include "platform/UrlOpener.h"
#include "protocol/Endpoints.h"
#include "server/admin/AdminCommands.h"
#include "server/admin/DemoCatalogue.h"
#include "server/domain/EndDate.h"
#include "server/store/SqliteStore.h"
#include "support/app/AppHarness.h"
#include "support/MailSink.h"
#include "support/TempDir.h"
#include "support/app/InProcessGameServer.h"

namespace brisk::app {
namespace {

constexpr char kTourEmail[] = "tour.walker@example.com";

std::string ReadTour() {
  std::ifstream in(std::string(BRISK_SOURCE_DIR) + "/tools/tour.script");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TourTest : public test::AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(demo.Started()) << demo.Problem();
    UseLoopbackServer(demo.BaseUrl());
    UseTourDevices();
    ASSERT_TRUE(App().LoadScreen(screens::LandingScreen));
    AddAdOverlay(Context());
  }
  void TearDown() override {
    stop_ = true;
    if (operator_.joinable()) operator_.join();
  }

  // The devices as `./brisk run` has them: the push channel to the demo server and no desktop
  // notification service (so a notification shows in the app), links that are only logged, a
  // simulated walker that walks only when the tour says so, the house ads, and the operator, who sends a
  // notification once the player has allowed them.
  void UseTourDevices() {
    platform::Platform& device = Platform();
    device.stepCounter = std::make_unique<platform::StepCounter>(std::make_unique<platform::SimulatedWalker>(0.0));
    device.urlOpener = std::make_unique<platform::SimulatedUrlOpener>(*device.log);
    auto noDesktop = std::make_unique<platform::FakeNotificationDisplay>();
    noDesktop->available = false;
    device.push = std::make_unique<platform::PushService>(
        std::make_unique<platform::ServerPushChannel>(demo.BaseUrl() + std::string(protocol::endpoints::kPushChannel),
                                                      *device.log),
        std::move(noDesktop), DataDirectory() / "push-permission.txt", *device.log);
    menus::InstallPushPresentation(Context());
    // The house ads of the demo catalogue, from the same server, drawn over every screen.
    device.ads = std::make_unique<platform::HouseAdService>(
        *device.http, *device.log, platform::HouseAdServiceOptions{demo.BaseUrl(), DataDirectory() / "ads", {}});
    operator_ = std::thread([this] {
      if (!WaitForLog("Push notification permission: granted")) return;
      auto store = server::SqliteStore::Open(demo.DatabasePath());
      if (!store) return;
      server::Clock clock;
      server::AdminCommands admin(**store, clock, demo.DatabasePath().parent_path() / "pictures");
      (void)admin.SendNotification({"New prize: Mountain Bike", "Enter before the clock runs out.", std::nullopt});
      // The tour's draw: a free prize that ends 60 s on, announced once the menu holds it and
      // the player, in again with the reset password, has the push channel open again.
      if (!WaitForLog("Opened URL mailto:")) return;
      const std::string prize = AddTourPrize(admin, clock);
      if (prize.empty()) return;
      // The forgotten password: the mailed code goes to the tour in a file, as `./brisk run` hands it over.
      if (!WaitForLog("Code sent")) return;
      const auto part = files_ / "tour-code.part";
      std::ofstream(part) << test::MailSink::CodeIn(mail_.WaitForMail(1)) << '\n';
      std::filesystem::rename(part, CodeFile());  // whole, or not yet there
      if (!WaitForLineWith("Ui Location: ", "tour-prize-") ||
          !WaitUntil([this] { return CountLogLines("Push channel open") >= 2; })) {
        return;
      }
      (void)admin.SendNotification(
          {"New prize: Tour Prize", "Free to enter, drawn within a minute.", std::nullopt, std::stoll(prize)});
      // The tour's outage: the server goes down as the password changes and comes back once the
      // menu shows its saved competitions.
      if (!WaitForLog("Password updated")) return;
      demo.Stop();
      if (!WaitForLog("Server unreachable: showing the saved competitions")) return;
      (void)demo.Restart();
    });
  }

  // The competition that ends during the tour, as `./brisk run` adds it; its id, or empty.
  std::string AddTourPrize(server::AdminCommands& admin, const server::Clock& clock) {
    const auto picture = DataDirectory() / "tour-prize.png";
    std::ofstream(picture, std::ios::binary) << server::DemoPicturePng(9);
    auto added = admin.AddCompetition({"Tour Prize", server::EndDateAfter(clock.Now(), 60), "0",
                                       "A prize drawn while the tour runs.", "Is this the tour? True or false?",
                                       "True", "One winner, drawn at the end time.", picture, std::nullopt});
    if (!added) return {};
    const auto start = std::string("added competition ").size();
    return added->substr(start, added->find(' ', start) - start);
  }

  // Waits on the operator's thread until `holds` is true of the app's log; false when the test ends first.
  bool WaitUntil(const std::function<bool()>& holds) {
    while (!stop_ && !holds()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !stop_;
  }
  bool WaitForLog(std::string_view line) {
    return WaitUntil([this, line] { return LogContains(line); });
  }
  // Until a line starts with `start` and holds `part`.
  bool WaitForLineWith(std::string_view start, std::string_view part) {
    return WaitUntil([this, start, part] {
      for (const std::string& line : Log().Lines()) {
        if (line.starts_with(start) && line.find(part) != std::string::npos) return true;
      }
      return false;
    });
  }

  // The demo server of `./brisk run`: a walker as fast as the script walks, the same drop each run,
  // and a loopback mail relay.
  test::GameServerOptions DemoServer() const {
    test::GameServerOptions options;
    options.demoCatalogue = true;
    options.walkingPaceBound = false;
    options.coinDropSeed = 2;
    options.smtpUrl = mail_.Url();
    return options;
  }
  std::filesystem::path CodeFile() const { return files_ / "tour-code"; }

  test::TempDir files_;
  test::MailSink mail_{files_ / "mails"};
  test::InProcessGameServer demo{DemoServer()};
  std::atomic<bool> stop_{false};
  std::thread operator_;
};

TEST_F(TourTest, PlaysThroughAndTheServerHoldsThePhonesTotals) {
  const session::ParseResult tour = session::ParseSessionScript(ReadTour(), [this](std::string_view name) {
    if (name == "BRISK_TOUR_CODE_FILE") return std::optional<std::string>(CodeFile().string());
    return name == "BRISK_TOUR_EMAIL" ? std::optional<std::string>(kTourEmail) : std::nullopt;
  });
  ASSERT_EQ(tour.error, "");
  ASSERT_FALSE(tour.steps.empty());
  session::SessionOptions options;
  options.log = &Log();
  options.layoutTextScales = TextScales();
  options.minFontSize = theme::kSmallestTextSize;
  options.walk = [this](int steps) {
    Platform().stepCounter->Walker()->Walk(steps);
    return std::string();
  };
  session::SessionRunner runner(App(), options);
  const session::SessionResult result = runner.Run(tour.steps);
  ASSERT_TRUE(result.passed) << result.message << LogText();

  auto store = server::SqliteStore::Open(demo.DatabasePath());
  ASSERT_TRUE(store) << store.ErrorText();
  const server::PlayerId id = std::stoll(Settings().GetText(keys::UserID));
  auto player = (*store)->FindPlayer(id);
  ASSERT_TRUE(player.Found());
  EXPECT_EQ(std::to_string(player.Record().tickets), Settings().GetText(keys::TicketTotal));
  EXPECT_EQ(std::to_string(player.Record().coins), Settings().GetText(keys::CoinTotal));
  EXPECT_EQ(player.Record().tickets, 1) << "the new player's ticket and the one bought, less one entry's";
  EXPECT_EQ(player.Record().coins, 24)
      << "10 coins, 7 after the coin drop, less 5 for the ticket and 1 for the vote, 6 for 1,250 steps, 5 for "
         "the watched ad, none for the skipped one, and 12 for 1,000 steps by ad";

  // The books, each change with the reason the server checked: the gift, the coin drop's cost and
  // win, the purchase, the vote's coin, the steps' coins, the paid entry's ticket (the free draw
  // changes no total and writes no row), the watched ad's coins and the steps' by ad.
  auto ledger = (*store)->Ledger(id);
  ASSERT_TRUE(ledger);
  std::vector<std::string> changes;
  for (const auto& entry : *ledger) {
    changes.push_back(entry.reason + " " + std::to_string(entry.oldTickets) + "/" + std::to_string(entry.oldCoins) +
                      " -> " + std::to_string(entry.newTickets) + "/" + std::to_string(entry.newCoins));
  }
  EXPECT_EQ(changes, (std::vector<std::string>{"sign-up 0/0 -> 1/10", "coin-drop-cost 1/10 -> 1/5",
                                               "coin-drop-win 1/5 -> 1/7", "exchange 1/7 -> 2/2", "vote 2/2 -> 2/1",
                                               "steps 2/1 -> 2/7", "entry 2/7 -> 1/7", "ad-reward 1/7 -> 1/12",
                                               "steps 1/12 -> 1/24"}));
  auto audit = (*store)->AuditLedger();
  ASSERT_TRUE(audit) << audit.ErrorText();
  EXPECT_TRUE(audit->empty()) << "admin audit after the tour";
  auto votes = (*store)->VoteTotal("Electric Scooter");
  ASSERT_TRUE(votes && *votes);
  EXPECT_EQ(**votes, 42);

  // The operator's figures: the video started and finished twice, the still started and skipped.
  auto views = (*store)->AdViewCounts();
  ASSERT_TRUE(views);
  std::vector<std::string> counted;
  for (const auto& v : *views) counted.push_back(std::to_string(v.creative) + " " + v.result + " " + std::to_string(v.count));
  EXPECT_EQ(counted, (std::vector<std::string>{"1 finished 2", "1 started 2", "2 skipped 1", "2 started 1"}));
}

}  // namespace
}  // namespace brisk::app
