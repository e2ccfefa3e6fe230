// The app's half of winning, against the real game server: a player enters a competition through
// the app, the operator draws it after its end, and the winner's push names it, so that tapping the
// banner opens that competition's screen, which shows its draw's commitment, the player's receipt
// and the outcome; the next main-menu visit shows "You won" once (kept in the local
// database), the winners screen says "You" on that card, and settings show the handle.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/core/session/SessionRunner.h"
#include "app/core/session/SessionScript.h"
#include "app/menus/PushPresentation.h"
#include "platform/FakePushService.h"
#include "platform/ServerPushChannel.h"
#include "protocol/Endpoints.h"
#include "server/admin/AdminCommands.h"
#include "server/domain/Clock.h"
#include "server/domain/EndDate.h"
#include "server/store/SqliteStore.h"
#include "support/TestImages.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

// Long enough for the app to sync the catalogue and enter through its screens first.
constexpr std::int64_t kEndsInSeconds = 6;

class WinningTest : public AppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartGameServer());
    ASSERT_TRUE(SignUp("ann.wins@example.com"));
    for (auto key : {app::keys::MainMenuNotice, app::keys::ActiveCompInt}) Settings().SetInt(key, 1);
    competition_ = AddCompetition("Quick Prize");
    ASSERT_FALSE(competition_.empty());
  }

  // The push service on the server's channel, with notifications allowed before, and no desktop
  // service: a notification shows as the app's banner.
  void UsePushFromTheServer() {
    const auto permission = DataDirectory() / "push-permission.txt";
    std::ofstream(permission) << "granted";
    auto noDesktop = std::make_unique<platform::FakeNotificationDisplay>();
    noDesktop->available = false;
    platform::Platform& device = Platform();
    device.push = std::make_unique<platform::PushService>(
        std::make_unique<platform::ServerPushChannel>(Url(protocol::endpoints::kPushChannel), *device.log),
        std::move(noDesktop), permission, *device.log);
    app::menus::InstallPushPresentation(Context());
    pushed_ = true;
  }

  server::AdminCommands& Admin() {
    if (!admin_) {
      auto store = server::SqliteStore::Open(GameServer().DatabasePath());
      EXPECT_TRUE(store) << store.ErrorText();
      store_ = std::move(*store);
      admin_ = std::make_unique<server::AdminCommands>(*store_, clock_, GameServer().DatabasePath().parent_path() / "pictures");
    }
    return *admin_;
  }

  std::string AddCompetition(const std::string& name) {
    const auto picture = DataDirectory() / "prize.png";
    const auto png = TwoByTwoPng();
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                  static_cast<std::streamsize>(png.size()));
    endsAt_ = clock_.Now() + kEndsInSeconds;
    auto added = Admin().AddCompetition({name, server::EndDateAfter(clock_.Now(), kEndsInSeconds), "1",
                                         name + " for one ticket", "Is this a prize?", "True", "One entry a ticket.",
                                         picture, std::nullopt});
    EXPECT_TRUE(added.Ok()) << added.ErrorText();
    if (!added) return {};
    const auto start = std::string("added competition ").size();
    return added->substr(start, added->find(' ', start) - start);
  }

  ::testing::AssertionResult Play(const std::string& script) {
    const auto steps = app::session::ParseSessionScript(script);
    if (!steps.error.empty()) return ::testing::AssertionFailure() << steps.error;
    app::session::SessionOptions options;
    options.log = &Log();
    const auto result = app::session::SessionRunner(App(), options).Run(steps.steps);
    if (result.passed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.message << "\n" << LogText();
  }

  // Enters the one competition through the app, waits for its end on the server's clock and has
  // the operator draw it.
  void EnterAndWin() {
    ASSERT_TRUE(Play("timeout 20\nopen MainMenu\nwait-shown CompUI(Clone)\n"
                     "press CompUI(Clone)/Info/EnterButtonGB/EnterButton#0\nwait-screen CompInfo\n"
                     "wait-log Success\nseconds 1\npress TrueBut\npress SendButton\nwait-text ErrorText Done.\n"
                     "wait-screen MainMenu\nwait-shown CompUI(Clone)\n" +
                     std::string(pushed_ ? "wait-log Push channel open\n" : "")));
    while (clock_.Now() <= endsAt_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto drawn = Admin().DrawWinner(std::stoll(competition_));
    ASSERT_TRUE(drawn.Ok()) << drawn.ErrorText();
  }

  // Runs frames while the push channel's thread and the server's relay work in real time.
  ::testing::AssertionResult RunUntilArrived(const std::function<bool()>& arrived) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!arrived()) {
      if (std::chrono::steady_clock::now() > deadline) return ::testing::AssertionFailure() << LogText();
      RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ::testing::AssertionSuccess();
  }

  server::Clock clock_;
  std::unique_ptr<server::Store> store_;
  std::unique_ptr<server::AdminCommands> admin_;
  std::string competition_;
  std::int64_t endsAt_ = 0;
  bool pushed_ = false;
};

// The push alone: the phone's clock stays before the end, so the entered list does not know yet.
TEST_F(WinningTest, TheWinPushShowsYouWonAndTappingItOpensTheCompetition) {
  UsePushFromTheServer();
  EnterAndWin();
  ASSERT_TRUE(RunUntilArrived([&] { return App().Find("PushBanner") != nullptr; }));
  EXPECT_EQ(Text("PushTitle"), "You won Quick Prize!");
  // The notification names the competition; the server's winner says it is this player's.
  ASSERT_TRUE(RunUntil([&] { return App().Find("YouWon") != nullptr; })) << LogText();
  Press("YouWonCloseButton");
  Settings().SetText(app::keys::ID, "");
  Press("PushBannerButton");
  ASSERT_TRUE(WaitForScreen(app::screens::CompInfo));
  EXPECT_EQ(Settings().GetText(app::keys::ID), competition_);
  EXPECT_EQ(Settings().GetText(app::keys::CompName), "Quick Prize");

  // The competition's screen shows its checkable draw: the commitment, the player's receipt, and
  // that the player's entry won.
  ASSERT_TRUE(RunUntil([&] { return App().Find("DrawRecordText") != nullptr && !Text("DrawRecordText").empty(); }));
  const std::string draw = Text("DrawRecordText");
  EXPECT_NE(draw.find("Draw commitment "), std::string::npos) << draw;
  EXPECT_NE(draw.find("Your receipts: #1."), std::string::npos) << draw;
  EXPECT_NE(draw.find("Drawn: your entry #1 of 1 won!"), std::string::npos) << draw;
}

// The entered list alone, without a push: the ended card's winner is the player.
TEST_F(WinningTest, YouWonShowsOncePerWinAndTheWinnersAndSettingsSayItIsYou) {
  EnterAndWin();
  Clock().Set(std::chrono::system_clock::now());  // the phone's clock past the end too
  Open(app::screens::MainMenu);
  ASSERT_TRUE(RunUntil([&] { return App().Find("YouWon") != nullptr; })) << LogText();
  EXPECT_NE(Text("YouWonNoticeText").find("Quick Prize is yours"), std::string::npos) << Text("YouWonNoticeText");
  EXPECT_NE(Text("YouWonNoticeText").find("ann.wins@example.com"), std::string::npos) << "what happens next";
  Press("YouWonCloseButton");
  EXPECT_EQ(App().Find("YouWon"), nullptr);

  // What was shown is kept in the local database alone, so the next visit that learns of the win
  // again shows it no more.
  const std::string winnerLine = "Winner:" + Settings().GetText(app::keys::Handle);
  const int asked = CountLogLines(winnerLine);
  Open(app::screens::MainMenu);
  ASSERT_TRUE(RunUntil([&] { return CountLogLines(winnerLine) > asked; }));
  RunSeconds(0.5f);
  EXPECT_EQ(App().Find("YouWon"), nullptr);
  EXPECT_EQ(CountLogLines("You won Quick Prize"), 1);

  Open(app::screens::EndedCompetition);
  ASSERT_TRUE(RunUntil([&] { return App().Find("EndedCompUI(Clone)") != nullptr; }));
  RunFrames(2);
  EXPECT_EQ(Text("WinnerCaption"), "YOU WON");
  EXPECT_EQ(Text("WinnerTxt"), "@" + Settings().GetText(app::keys::Handle));

  Open(app::screens::SettingsScene);
  EXPECT_EQ(Text("HandleText"), "Winners see you as @" + Settings().GetText(app::keys::Handle));
  EXPECT_FALSE(Settings().GetText(app::keys::Handle).empty());
}

}  // namespace
}  // namespace brisk::test
