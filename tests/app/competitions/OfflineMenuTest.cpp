// The main menu when the real game server cannot be reached: before the first visit (nothing saved
// to show), after a visit (the saved competitions, marked as not current), and back again, by the
// 30-second retry and at once when the network link returns.

#include <gtest/gtest.h>

#include "MenuProbes.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Label.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

using app::competitions::kCantReachServer;
using app::competitions::ReconnectSchedule;

class OfflineMenuTest : public AppTest {
 protected:
  void SetUp() override {
    GameServerOptions demo;
    demo.demoCatalogue = true;
    ASSERT_TRUE(StartGameServer(demo));
    ASSERT_TRUE(SignUp("ann.offline@example.com"));
    Settings().SetInt(app::keys::MainMenuNotice, 1);
  }

  app::competitions::MainManagerScript& Manager() { return *MenuManager(App()); }
  bool ShowsCurrentList() {
    return OpenListReady(App()) && !OpenCards(App()).empty() && !Manager().ShowsSavedCompetitions() &&
           !Manager().OfflineNotice->ActiveSelf();
  }
  std::string LoadingLine() { return Text("LoadingText"); }
};

TEST_F(OfflineMenuTest, WithNothingSavedTheMenuSaysSoAndRetriesEveryThirtySeconds) {
  GameServer().Stop();
  Open(app::screens::MainMenu);
  ASSERT_TRUE(RunUntil([&] { return LoadingLine() == kCantReachServer; })) << LogText();
  EXPECT_TRUE(Manager().RetryButton->ActiveSelf());
  EXPECT_FALSE(Manager().LoadingIcon->ActiveSelf()) << "nothing is loading";
  EXPECT_EQ(ErrorText(), app::competitions::kRetryingNote);
  EXPECT_FALSE(OpenListReady(App()));

  // Still down at the first retry: the same answer, and the schedule waits again.
  RunSeconds(ReconnectSchedule::kRetrySeconds + 1.0f);
  ASSERT_TRUE(RunUntil([&] { return LoadingLine() == kCantReachServer && Manager().Reconnect().Armed(); }))
      << LogText();
  EXPECT_EQ(CountLogLines("Checking New Content"), 1) << "retries ask again without opening the database again";

  ASSERT_TRUE(GameServer().Restart()) << GameServer().Problem();
  RunSeconds(ReconnectSchedule::kRetrySeconds + 1.0f);
  ASSERT_TRUE(RunUntil([&] { return ShowsCurrentList(); })) << LogText();
  EXPECT_NE(LoadingLine(), kCantReachServer);
  EXPECT_FALSE(Manager().RetryButton->ActiveSelf());
}

TEST_F(OfflineMenuTest, RetryAsksAgainAtOnce) {
  GameServer().Stop();
  Open(app::screens::MainMenu);
  ASSERT_TRUE(RunUntil([&] { return Manager().RetryButton->ActiveSelf(); })) << LogText();
  ASSERT_TRUE(GameServer().Restart()) << GameServer().Problem();
  Manager().RetryCatalogue();
  ASSERT_TRUE(RunUntil([&] { return ShowsCurrentList(); })) << LogText();
  EXPECT_FALSE(Manager().Reconnect().Armed());
}

TEST_F(OfflineMenuTest, AfterAVisitTheSavedCompetitionsShowMarkedAsNotCurrent) {
  Open(app::screens::MainMenu);
  ASSERT_TRUE(RunUntil([&] { return ShowsCurrentList(); })) << LogText();

  GameServer().Stop();
  Open(app::screens::MainMenu);
  // The list built from the local catalogue lifts the loading screen once every card is in it.
  ASSERT_TRUE(RunUntil([&] { return OpenListReady(App()); })) << LogText();
  const std::size_t cards = OpenCards(App()).size();
  EXPECT_GT(cards, 0u);
  EXPECT_TRUE(Manager().ShowsSavedCompetitions());
  EXPECT_TRUE(Manager().OfflineNotice->ActiveSelf());
  EXPECT_EQ(Text("OfflineNotice/OfflineNoticeText"), app::competitions::kSavedCompetitionsNote);

  // The link drops and comes back: the menu asks at once, well before the 30 s are up, and a fresh
  // visit replaces the saved list with the current one.
  ASSERT_TRUE(GameServer().Restart()) << GameServer().Problem();
  SetReachability(platform::Reachability::NotReachable);
  RunFrames(5);
  SetReachability(platform::Reachability::ReachableViaLocalNetwork);
  ASSERT_TRUE(RunUntil([&] { return ShowsCurrentList(); }, {.frames = 600}))
      << LogText();
  // Every competition still open gets its card (the saved visit showed the one that ended since).
  std::size_t open = 0;
  for (const CachedRow& row : CachedRows(DataDirectory())) open += row.ended == "false" ? 1 : 0;
  EXPECT_EQ(OpenCards(App()).size(), open);
  EXPECT_GE(open + 1, cards);
}

}  // namespace
}  // namespace brisk::test
