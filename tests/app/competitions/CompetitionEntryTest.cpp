// The competition screen: the answer table, the checks and their messages, the entry and wallet
// exchanges, the entry counted in a real EnteredCompetition table, failures at each exchange, a
// refused entry, a double press, and the picture's loading cover. Requests go to the scripted
// HTTP client, which answers, fails or refuses per script as a test needs.

#include <gtest/gtest.h>

#include <fstream>

#include "MenuProbes.h"
#include "app/competitions/CompInfoScript.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "engine/Button.h"
#include "engine/FadeGroup.h"
#include "engine/Input.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "server/admin/DemoCatalogue.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

namespace endpoints = protocol::endpoints;
namespace keys = app::keys;
using app::competitions::CompInfoScript;
using platform::FakeHttpCall;

// The columns are text, so counts and marks are stored as '1' or 'false'. A test uses this to
// plant a row before the screen makes its first entry.
constexpr char kEnteredTable[] = "CREATE TABLE EnteredCompetition(ID VARCHAR(100), CompName VARCHAR(100), "
                                 "CompEndDate VARCHAR(100), TicketAmount VARCHAR(100), CompDescription VARCHAR(100), "
                                 "CompQuestion VARCHAR(100), CompAnswer VARCHAR(100), CompRules VARCHAR(100), "
                                 "UILocation VARCHAR(100), NumEntries VARCHAR(100), CompEnded VARCHAR(100))";

// Copies the form into name and value pairs, so one comparison checks the names, the values and
// their order.
std::vector<std::pair<std::string, std::string>> Fields(const FakeHttpCall& call) {
  return {call.form.Fields().begin(), call.form.Fields().end()};
}

// Every test starts with player 7 logged in, 3 tickets, 12 coins, a competition that costs 2
// tickets and has "yes" as its answer, and success replies for both exchanges. A test then changes
// just the part it is about.
class CompetitionEntryTest : public AppTest {
 protected:
  CompetitionEntryTest() {
    LogIn("7", "Ann", "ann@example.com", "token-7");
    SetTotals("3", "12");
    // The main menu made the database file before any card could open this screen.
    ExecOnDatabase(DataDirectory(), "CREATE TABLE CompetitionInfo(ID VARCHAR(100))");
    std::filesystem::create_directories(picture_.parent_path());
    WritePicture();
    HandOver("yes", "2");
    // These are the default replies. A later Answer for the same path replaces the one set here,
    // which is how a test scripts a refusal.
    Answer(endpoints::kEnterComp, platform::MakeHttpReply("Entry recorded"));
    Answer(endpoints::kUpdateCurrency, platform::MakeHttpReply("Record updated successfully"));
  }

  void WritePicture() {
    std::ofstream(picture_, std::ios::binary) << server::DemoPicturePng(1);
  }
  // What a card writes before it opens the screen.
  void HandOver(const std::string& answer, const std::string& cost) {
    // The screen is opened by name alone and takes its competition from these settings, so
    // HandOver has to come before OpenCompetition.
    Settings().SetText(keys::ID, "41");
    Settings().SetText(keys::CompName, "Bike");
    Settings().SetText(keys::CompEndDate, "2031-04-05-18-30-00");
    // The cost is stored as text and not checked here, so a test can hand over something like
    // "two".
    Settings().SetText(keys::TicketAmount, cost);
    Settings().SetText(keys::CompDescription, "A red bike");
    Settings().SetText(keys::CompQuestion, "Is it red?");
    Settings().SetText(keys::CompAnswer, answer);
    Settings().SetText(keys::CompRules, "One winner");
    Settings().SetText(keys::UILocation, picture_.string());
  }
  void Answer(std::string_view path, platform::HttpOutcome outcome) { FakeHttp().SetReply(Url(path), std::move(outcome)); }
  std::vector<FakeHttpCall> CallsTo(std::string_view path) { return FakeHttp().CallsTo(Url(path)); }

  // Opens the screen and waits until its picture has loaded and the cover lets input through.
  void OpenCompetition() {
    Open(app::screens::CompInfo);
    // A failed ASSERT leaves only this helper; the calling test goes on and may report further
    // failures.
    ASSERT_TRUE(RunUntil([this] { return !Control<engine::FadeGroup>("LoadingScreen").blocksRaycasts; })) << LogText();
  }
  // Looked up at each call, because the table tests open the screen again and a kept reference
  // would belong to the earlier one.
  CompInfoScript& Script() { return Control<CompInfoScript>("Manager"); }
  // Picks `choice` (the object name of an answer button, or empty for none) and presses send.
  void Send(const std::string& choice) {
    if (!choice.empty()) Press(choice);
    Press("SendButton");
    // A few frames are enough for the local checks to show their message. A reply from the
    // exchanges has to be awaited with RunUntilMessage.
    RunFrames(3);
  }
  ::testing::AssertionResult RunUntilMessage(const std::string& text) {
    // The message on show when the waiting stopped is added to the result, so a failure tells what
    // appeared instead.
    return RunUntil([this, text] { return ErrorText() == text; }) << " (message \"" << ErrorText() << "\")";
  }
  std::vector<CachedRow> Entered() { return CachedRows(DataDirectory(), "EnteredCompetition"); }
  // The entry counts of competition `id`'s rows, in table order.
  std::vector<std::string> EnteredCounts(const std::string& id) {
    // Rows with the same ID are all kept, so a second row for one competition shows up as a second
    // count.
    std::vector<std::string> counts;
    for (const CachedRow& entered : Entered()) {
      if (entered.id == id) counts.push_back(entered.numEntries);
    }
    return counts;
  }
  void ExpectCount(const std::string& id, const std::string& count) {
    // Comparing the whole list also demands that there is exactly one row; a duplicate fails even
    // if its count is right.
    EXPECT_EQ(EnteredCounts(id), std::vector<std::string>{count});
  }

  // Built after the AppTest base and before the constructor's body, so the folder is known here
  // and the body can already use the path.
  std::filesystem::path picture_ = DataDirectory() / "CompImages" / "bike.png";
};

// The stored answer decides two things: which button is right and which words the buttons carry.
// TrueBut stands for both TRUE and YES.
TEST_F(CompetitionEntryTest, StoredAnswerGivesTheRightChoiceAndTheButtonLabels) {
  struct Case {
    std::string stored, right, trueLabel, falseLabel;
  };
  // Eight exact spellings are recognised. "No" makes False the right choice under the labels YES
  // and NO. Anything else, such as "TRUE" in capitals or "Yes " with a space, leaves no right
  // choice and falls back to TRUE and FALSE.
  const Case cases[] = {
      {"True", "True", "TRUE", "FALSE"},  {"true", "True", "TRUE", "FALSE"}, {"Yes", "True", "YES", "NO"},
      {"yes", "True", "YES", "NO"},       {"False", "False", "TRUE", "FALSE"}, {"false", "False", "TRUE", "FALSE"},
      {"No", "False", "YES", "NO"},       {"no", "False", "YES", "NO"},      {"TRUE", "", "TRUE", "FALSE"},
      {"Yes ", "", "TRUE", "FALSE"},      {"", "", "TRUE", "FALSE"},
  };
  for (const Case& c : cases) {
    const TableCase row(c.stored);
    HandOver(c.stored, "1");
    OpenCompetition();
    EXPECT_EQ(Script().CompA, c.right);
    EXPECT_EQ(Text("TrueBut/Text"), c.trueLabel);
    EXPECT_EQ(Text("FalseBut/Text"), c.falseLabel);
    if (c.right.empty()) {
      // Without a right choice both buttons are turned down, so such a competition cannot be
      // entered.
      for (const char* choice : {"TrueBut", "FalseBut"}) {
        Send(choice);
        EXPECT_EQ(ErrorText(), "Incorrect Answer") << choice;
      }
    }
  }
  // Checked once after the loop, so it covers the presses of all rows.
  EXPECT_TRUE(CallsTo(endpoints::kEnterComp).empty());
}

// The checks run in this order: a choice was made, the choice is right, the tickets are enough.
// The first that fails gives the message, and no request goes out.
TEST_F(CompetitionEntryTest, ChecksRunInOrderAndAFailedOneSendsNothing) {
  struct Case {
    std::string tickets, cost, choice, message;
  };
  // In the third row both the answer and the tickets are wrong, and the message about the answer
  // shows which check comes first. With "1" ticket against a cost of "2" the last check fails.
  const Case cases[] = {
      {"3", "2", "", "Please Answer The Question"},
      {"3", "2", "FalseBut", "Incorrect Answer"},  // "yes": TrueBut (YES) is right
      {"0", "2", "FalseBut", "Incorrect Answer"},  // the answer is checked before the tickets
      {"1", "2", "TrueBut", "Not Enough Tickets"},
      {"", "1", "TrueBut", "Not Enough Tickets"},  // a missing total counts as 0
      {"3", "two", "TrueBut", ""},                 // a cost that is no number: nothing at all
  };
  for (const Case& c : cases) {
    const TableCase row(c.tickets, c.cost, c.choice);
    SetTotals(c.tickets, "12");
    HandOver("yes", c.cost);
    OpenCompetition();
    Send(c.choice);
    EXPECT_EQ(ErrorText(), c.message);
    // A failed check leaves the send button usable, so the player can choose again.
    EXPECT_TRUE(Interactable("SendButton"));
  }
  EXPECT_TRUE(CallsTo(endpoints::kEnterComp).empty());
  EXPECT_TRUE(CallsTo(endpoints::kUpdateCurrency).empty());
}

TEST_F(CompetitionEntryTest, TheTicketAmountComesOffTheTotalReadAtSetUp) {
  struct Case {
    std::string tickets, cost, sent;
  };
  // A total equal to the cost is enough and leaves 0. "007" is read as a number, so a cost of 0
  // sends "7", without the leading zeros.
  const Case cases[] = {{"5", "5", "0"}, {"5", "3", "2"}, {"007", "0", "7"}};
  for (const Case& c : cases) {
    const TableCase row(c.tickets, c.cost);
    SetTotals(c.tickets, "12");
    HandOver("yes", c.cost);
    OpenCompetition();
    Send("TrueBut");
    ASSERT_TRUE(RunUntilMessage("Done."));
    // The calls of earlier rows stay recorded, so the last one belongs to this row.
    EXPECT_EQ(CallsTo(endpoints::kUpdateCurrency).back().form.Get("ticketstring"), c.sent);
    EXPECT_EQ(Settings().GetText(keys::TicketTotal), c.sent);
  }
}

// The whole successful path: the texts on the screen, the entry request, the wallet request, the
// row in the local table, the saved totals, and the return to the menu.
TEST_F(CompetitionEntryTest, AnEntrySendsBothExchangesInOrderThenCountsItAndReturnsToTheMenu) {
  OpenCompetition();
  EXPECT_EQ(Text("CompNameTXT"), "Bike");
  // The screen shows only the date parts of the stored end, joined with dots.
  EXPECT_EQ(Text("CompEndDateTXT"), "2031.04.05");
  EXPECT_EQ(Text("TicketAmountTXT"), "2");
  EXPECT_EQ(Text("CompQTXT"), "Is it red?");
  Send("TrueBut");
  ASSERT_TRUE(RunUntilMessage("Done.")) << LogText();
  EXPECT_TRUE(ShowsSuccess());

  const auto entries = CallsTo(endpoints::kEnterComp);
  // An ASSERT, because the lines below index the first call.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].timeoutSeconds, 10);
  // The answer goes out as the choice "True", not as the stored spelling "yes".
  EXPECT_EQ(Fields(entries[0]), (std::vector<std::pair<std::string, std::string>>{{"userIDstring", "7"},
                                                                                  {"userNamestring", "Ann"},
                                                                                  {"userEmailstring", "ann@example.com"},
                                                                                  {"compNamestring", "Bike"},
                                                                                  {"compIDstring", "41"},
                                                                                  {"answerstring", "True"},
                                                                                  {"tokenstring", "token-7"}}));
  const auto wallet = CallsTo(endpoints::kUpdateCurrency);
  ASSERT_EQ(wallet.size(), 1u);
  // The wallet request carries the new balance, not the price: 3 tickets less 2 leaves 1. The
  // coins are sent along unchanged.
  EXPECT_EQ(Fields(wallet[0]), (std::vector<std::pair<std::string, std::string>>{{"userIDstring", "7"},
                                                                                 {"userEmailstring", "ann@example.com"},
                                                                                 {"ticketstring", "1"},
                                                                                 {"coinsstring", "12"},
                                                                                 {"tokenstring", "token-7"}}));
  // The fixture makes only CompetitionInfo, so the EnteredCompetition table read here came into
  // being during the entry.
  const auto rows = Entered();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, "41");
  EXPECT_EQ(rows[0].ended, "false");
  EXPECT_EQ(rows[0].uiLocation, picture_.string());
  ExpectCount("41", "1");
  EXPECT_TRUE(LogHas("Record Inserted!"));
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "1");
  EXPECT_EQ(Settings().GetText(keys::CoinTotal), "12");

  // Half a second after the message the screen must still be there; the wait below then sees it
  // give way to the menu.
  RunSeconds(0.5f);
  EXPECT_EQ(App().CurrentScreen(), app::screens::CompInfo) << "\"Done.\" shows for a second";
  EXPECT_TRUE(WaitForScreen(app::screens::MainMenu));
}

// Entering again raises the count in the row that is there. A row whose count is empty stays as it
// is, and a new row starts at 1 beside it.
TEST_F(CompetitionEntryTest, ALaterVisitCountsOnAndARowWithoutACountGetsASecondRow) {
  struct Case {
    const char* label;
    std::string existingCount;
    std::vector<std::string> countsAfter;
  };
  const Case cases[] = {{"counted once", "1", {"2"}}, {"count missing", "", {"", "1"}}};
  for (const Case& c : cases) {
    const TableCase row(c.label);
    // The row before left its table behind, while the first one finds none, hence IF EXISTS.
    ExecOnDatabase(DataDirectory(), "DROP TABLE IF EXISTS EnteredCompetition");
    ExecOnDatabase(DataDirectory(), kEnteredTable);
    ExecOnDatabase(DataDirectory(), "INSERT INTO EnteredCompetition(ID, CompName, NumEntries, CompEnded) VALUES "
                                    "('41', 'Bike', '" + c.existingCount + "', 'false')");
    // An entry spends 2 of the 3 tickets, so without a fresh total the second row would stop at
    // "Not Enough Tickets".
    SetTotals("3", "12");
    OpenCompetition();
    Send("TrueBut");
    ASSERT_TRUE(RunUntilMessage("Done."));
    EXPECT_EQ(EnteredCounts("41"), c.countsAfter);
  }
  // The log spans both rows of the table; the update comes from the one whose count was "1".
  EXPECT_TRUE(LogHas("1 Record Updated!"));
}

// Where the failure falls decides what is left. If the entry request times out, the wallet is not
// asked and the player may send again. If the wallet request times out, the entry has already been
// accepted, so the button stays off and a second entry cannot follow.
TEST_F(CompetitionEntryTest, ANetworkFailureLeavesWhatItShould) {
  struct Case {
    const char* label;
    std::string_view failing;
    bool sendable;
    std::size_t walletCalls;
  };
  const Case cases[] = {
      {"entry exchange", endpoints::kEnterComp, true, 0},
      {"wallet exchange", endpoints::kUpdateCurrency, false, 1},
  };
  for (const Case& c : cases) {
    const TableCase row(c.label);
    // A new harness for each row gives an empty log and no recorded calls; otherwise the timeout
    // line of the first row would satisfy the wait in the second.
    AppHarness phone;
    phone.LogIn("7", "Ann", "ann@example.com", "token-7");
    phone.SetTotals("3", "12");
    ExecOnDatabase(phone.DataDirectory(), "CREATE TABLE CompetitionInfo(ID VARCHAR(100))");
    // The fixture's own app only supplies the handed-over values here. The copied UILocation still
    // points into the fixture's folder, where the picture lies.
    for (const auto* key : {&keys::ID, &keys::CompName, &keys::CompEndDate, &keys::TicketAmount, &keys::CompAnswer,
                            &keys::UILocation}) {
      phone.Settings().SetText(*key, Settings().GetText(*key));
    }
    phone.FakeHttp().SetReply(phone.Url(endpoints::kEnterComp), platform::MakeHttpReply("Entry recorded"));
    phone.FakeHttp().SetReply(phone.Url(endpoints::kUpdateCurrency), platform::MakeHttpReply("Record updated successfully"));
    // Set last, so that the timeout replaces the success reply for the path under test.
    phone.FakeHttp().SetReply(phone.Url(c.failing), platform::MakeHttpTimeout());
    phone.Open(app::screens::CompInfo);
    ASSERT_TRUE(phone.RunUntil([&phone] { return !phone.Control<engine::FadeGroup>("LoadingScreen").blocksRaycasts; }));
    phone.Press("TrueBut");
    phone.Press("SendButton");
    ASSERT_TRUE(phone.RunUntil([&phone] { return phone.LogHas("Request timeout"); }));
    // Longer than the second for which "Done." shows before the menu opens, so a wrong return to
    // the menu would have happened by the checks below.
    phone.RunSeconds(1.5f);
    EXPECT_EQ(phone.ErrorText(), "Sending...");
    EXPECT_EQ(phone.Interactable("SendButton"), c.sendable);
    EXPECT_EQ(phone.FakeHttp().CallsTo(phone.Url(endpoints::kUpdateCurrency)).size(), c.walletCalls);
    // Neither failure records an entry or lowers the saved total, not even the one that comes
    // after the entry was accepted.
    EXPECT_TRUE(CachedRows(phone.DataDirectory(), "EnteredCompetition").empty());
    EXPECT_EQ(phone.Settings().GetText(keys::TicketTotal), "3");
    EXPECT_EQ(phone.App().CurrentScreen(), app::screens::CompInfo);
  }
}

// A refusal stops the sequence before the wallet request, so no ticket is spent and no row is
// written.
TEST_F(CompetitionEntryTest, ARefusedEntrySpendsAndRecordsNothingAndSaysWhy) {
  struct Case {
    std::string body;
    long status;
    std::string shown;
  };
  // A bare "Error" gives the general message, while an error with a reason is shown word for word.
  // With status 502 the body is a page of markup, so the general message is shown in its place.
  const Case cases[] = {
      {"Error", 200, "Error Please Try Again"},
      {"Error: not enough tickets", 200, "Error: not enough tickets"},
      {"Error: that is not the right answer", 200, "Error: that is not the right answer"},
      {"<html>Bad gateway</html>", 502, "Error Please Try Again"},
  };
  for (const Case& c : cases) {
    const TableCase row(c.body, c.status);
    Answer(endpoints::kEnterComp, platform::MakeHttpReply(c.body, c.status));
    OpenCompetition();
    Send("TrueBut");
    ASSERT_TRUE(RunUntilMessage(c.shown));
    EXPECT_TRUE(ShowsError());
    EXPECT_TRUE(Interactable("SendButton")) << "the player may send again";
  }
  // Equal to the number of rows, so a refused entry is not sent again by itself.
  EXPECT_EQ(CallsTo(endpoints::kEnterComp).size(), std::size(cases));
  EXPECT_TRUE(CallsTo(endpoints::kUpdateCurrency).empty());
  EXPECT_TRUE(Entered().empty());
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "3");
}

TEST_F(CompetitionEntryTest, PressingSendTwiceSendsOneEntry) {
  OpenCompetition();
  Press("TrueBut");
  // Replies are held back, so the first entry is still under way during the second press and the
  // direct call.
  FakeHttp().Hold(true);
  engine::GameObject& send = Object("SendButton");
  // Both presses reach the input before a frame runs, so the second arrives before the first can
  // have had a frame to switch the button off.
  App().GetInput().Press(send);
  App().GetInput().Press(send);
  RunFrames(2);
  // Called directly, past the button, so the method itself has to turn down a second entry while
  // one is under way.
  Script().EnterComp();
  EXPECT_FALSE(Interactable("SendButton"));
  FakeHttp().Hold(false);
  ASSERT_TRUE(RunUntilMessage("Done."));
  EXPECT_EQ(CallsTo(endpoints::kEnterComp).size(), 1u);
  EXPECT_EQ(CallsTo(endpoints::kUpdateCurrency).size(), 1u);
  ExpectCount("41", "1");
}

TEST_F(CompetitionEntryTest, ThePictureHoldsTheCoverAndRetryLoadsItAgain) {
  // Removed before the screen opens, so that its first load fails.
  std::filesystem::remove(picture_);
  Open(app::screens::CompInfo);
  ASSERT_TRUE(RunUntil([this] { return Text("LoadingScreenErrorText") == "Something Went Wrong  Please Try Again"; }));
  EXPECT_TRUE(Object("RetryButton").ActiveSelf());
  // The cover keeps blocking after the failure, so the competition cannot be entered without its
  // picture; retry stays within reach.
  EXPECT_TRUE(Control<engine::FadeGroup>("LoadingScreen").blocksRaycasts);
  EXPECT_TRUE(LogHas("This is The file Loc: " + picture_.string() + "!!"));

  // The file has to be back before the press, because retry reads the same path again without
  // reopening the screen.
  WritePicture();
  Press("RetryButton");
  ASSERT_TRUE(RunUntil([this] { return !Control<engine::FadeGroup>("LoadingScreen").blocksRaycasts; }));
  EXPECT_NE(Script().UIImage->Image(), nullptr);
  EXPECT_EQ(Text("LoadingScreenErrorText"), "");

  // Going back works once the cover has lifted.
  Press("BackButton");
  EXPECT_TRUE(WaitForScreen(app::screens::MainMenu));
}

}  // namespace
}  // namespace brisk::test
