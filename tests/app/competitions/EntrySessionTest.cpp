// A scripted session against the real game server with its demo catalogue: a new player enters the
// free daily draw (a wrong answer first), sees the entry counted in the entered list, enters again
// for 2, spends the one ticket on a second competition, and finds the demo's ended competition with
// its winner. A phone whose ticket total is wrong cannot enter past the server's own check.

#include <gtest/gtest.h>

#include <sstream>

#include "MenuProbes.h"
#include "app/competitions/EndedCompCardGB.h"
#include "app/core/SettingsKeys.h"
#include "app/core/session/SessionRunner.h"
#include "app/core/session/SessionScript.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

// Plays `script` on `phone`; fails with the step that did not pass.
::testing::AssertionResult Play(AppHarness& phone, const std::string& script) {
  const auto steps = app::session::ParseSessionScript(script);
  if (!steps.error.empty()) return ::testing::AssertionFailure() << steps.error;
  app::session::SessionOptions options;
  std::ostringstream progress;
  options.progress = &progress;
  options.log = &phone.Log();
  const auto result = app::session::SessionRunner(phone.App(), options).Run(steps.steps);
  if (result.passed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << result.message << "\n" << progress.str() << phone.LogText();
}

// Opens the competition of the `card`-th open card, answers with `choice` and sends. The entered
// cards on the Active page carry an enter button too, so the path names the open card's. The list
// is scrolled to bring a later card's button above the navigation bar, once the loading screen has
// cleared from over it.
std::string Enter(int card, const std::string& choice, const std::string& awaited) {
  return std::string(card > 0 ? "seconds 1.2\nscroll OpenCompContentGB 4\n" : "") + "press CompUI(Clone)/Info/EnterButtonGB/EnterButton#" + std::to_string(card) +
         "\n"
         "wait-screen CompInfo\n"
         "wait-log Success\n"
         "seconds 1\n"
         "press " + choice + "\n" +
         "press SendButton\n"
         "wait-text ErrorText " + awaited + "\n";
}

const std::string kBackOnTheMenu =
    "wait-screen MainMenu\n"
    "wait-shown CompUI(Clone)\n";
// The tracking prompt comes up 10 s after the first visit's loading screen lifts; once declined,
// the platform keeps the answer and the prompt never returns.
const std::string kFirstOnTheMenu = kBackOnTheMenu +
    "wait-shown AppTrackManager\n"
    "press DeclineTrackingButton\n";

TEST(EntrySession, ANewPlayerEntersSeesTheEntriesCountedAndFindsTheWinners) {
  AppHarness phone;
  GameServerOptions demo;
  demo.demoCatalogue = true;
  ASSERT_TRUE(phone.StartGameServer(demo));
  ASSERT_TRUE(phone.SignUp("ann.entry@example.com"));
  phone.Settings().SetInt(app::keys::MainMenuNotice, 1);
  phone.Settings().SetInt(app::keys::ActiveCompInt, 1);  // the Active page's one-time notice was seen

  ASSERT_TRUE(Play(phone, "timeout 20\nopen MainMenu\n" + kFirstOnTheMenu +  // the free daily draw first
                              Enter(0, "FalseBut", "Incorrect Answer") +
                              "press TrueBut\npress SendButton\nwait-text ErrorText Done.\n" + kBackOnTheMenu +
                              "press ActiveTab\nseconds 1.2\n"
                              "wait-text ActiveCompUI(Clone)/EntriesGB/EntriesTxt 1\n"
                              "press OpenTab\nseconds 1.2\n" +
                              Enter(0, "TrueBut", "Done.") + kBackOnTheMenu +  // again, for 2
                              Enter(1, "TrueBut", "Done.") + kBackOnTheMenu +  // the one ticket's worth
                              "press ActiveTab\nseconds 1.2\n"
                              "wait-text ActiveCompUI(Clone)/EntriesGB/EntriesTxt 2\n"));
  const auto entered = CachedRows(phone.DataDirectory(), "EnteredCompetition");
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0].name, "Daily Free Draw");
  EXPECT_EQ(entered[0].numEntries, "2");
  EXPECT_EQ(entered[1].name, "Mountain Bike");
  EXPECT_EQ(entered[1].numEntries, "1");
  EXPECT_EQ(phone.Settings().GetText(app::keys::TicketTotal), "0");

  // A phone that believes it holds tickets the server does not: the server refuses the entry, and
  // its refusal sets the phone right and names what the entry takes and what the player holds.
  phone.Settings().SetText(app::keys::TicketTotal, "9");
  ASSERT_TRUE(Play(phone, "press OpenTab\nseconds 1.2\n" + Enter(1, "TrueBut", "Not Enough Tickets: it takes 1, you hold 0")));
  EXPECT_EQ(CachedRows(phone.DataDirectory(), "EnteredCompetition")[1].numEntries, "1");
  EXPECT_EQ(phone.Settings().GetText(app::keys::TicketTotal), "0") << "the refusal brings the server's totals";

  ASSERT_TRUE(Play(phone, "press BackButton\n" + kBackOnTheMenu +
                              "press WinnersButton\n"
                              "wait-screen EndedCompetition\n"
                              "wait-shown EndedCompUI(Clone)\n"));
  ASSERT_TRUE(phone.RunUntil([&phone] { return LoadingScreen(phone.App())->IsOpenCompReady; }));
  phone.RunFrames(2);
  auto* card = phone.App().FindComponent<app::competitions::EndedCompCardGB>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->CompName, "Running Shoes");
  EXPECT_TRUE(card->WinnerTxt->Text().starts_with("@")) << card->WinnerTxt->Text();
  EXPECT_EQ(card->DaysTxt->Text(), "Ended");
}

}  // namespace
}  // namespace brisk::test
