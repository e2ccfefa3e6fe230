// The competition screen: the answer table, the checks and their messages, the entry exchange and
// the totals its reply brings, the entry counted in a real EnteredCompetition table, a lost answer
// sent again under the same request id, a refused entry, a refused session, a double press, and
// the picture's loading cover. Requests go to the scripted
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
#include "protocol/RequestId.h"
#include "server/admin/DemoCatalogue.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

namespace endpoints = protocol::endpoints;
namespace keys = app::keys;
using app::competitions::CompInfoScript;
using platform::FakeHttpCall;

// All eleven columns are VARCHAR, NumEntries included, so entry counts are stored and compared as
// text: "1" is a count, and "" is a row without one. The table is made by hand where a test needs
// a row in place before the player enters.
constexpr char kEnteredTable[] = "CREATE TABLE EnteredCompetition(ID VARCHAR(100), CompName VARCHAR(100), "
                                 "CompEndDate VARCHAR(100), TicketAmount VARCHAR(100), CompDescription VARCHAR(100), "
                                 "CompQuestion VARCHAR(100), CompAnswer VARCHAR(100), CompRules VARCHAR(100), "
                                 "UILocation VARCHAR(100), NumEntries VARCHAR(100), CompEnded VARCHAR(100))";

// Copies a request's fields, in form order, into pairs, so that a test can compare the whole
// request with one equality, order included.
std::vector<std::pair<std::string, std::string>> Fields(const FakeHttpCall& call) {
  return {call.form.Fields().begin(), call.form.Fields().end()};
}
std::string RequestIdOf(const FakeHttpCall& call) { return std::string(call.form.Get("requestidstring")); }

// The fixture leaves a complete, acceptable entry behind: a logged-in player, the card's settings,
// a picture on disk and a scripted success. A test changes only what it is about. It does so
// before OpenCompetition, because the screen shows what the settings held when it opened.
class CompetitionEntryTest : public AppTest {
 protected:
  // The defaults fit together: 3 tickets against a cost of 2 pass the ticket check, "yes" makes
  // TrueBut the right choice, and the scripted reply leaves 1 ticket. Tests that expect "3" or "1"
  // in TicketTotal rely on these numbers.
  CompetitionEntryTest() {
    LogIn("7", "Ann", "ann@example.com", "token-7");
    SetTotals("3", "12");
    // The main menu made the database file before any card could open this screen.
    ExecOnDatabase(DataDirectory(), "CREATE TABLE CompetitionInfo(ID VARCHAR(100))");
    // An output stream creates a file but not its directory, so CompImages must exist before
    // WritePicture runs.
    std::filesystem::create_directories(picture_.parent_path());
    WritePicture();
    HandOver("yes", "2");
    Answer(endpoints::kEnterComp, platform::MakeHttpReply(kEntered));
  }
  // Matches the default hand-over: 3 tickets less the cost of 2 leaves 1, and the 12 coins are
  // untouched.
  static constexpr char kEntered[] = "Entry recorded|Tickets:1|Coins:12";

  // The stream is a temporary that closes at the end of the statement, so the whole picture is on
  // disk when this returns. Binary mode keeps the PNG bytes from being translated.
  void WritePicture() {
    std::ofstream(picture_, std::ios::binary) << server::DemoPicturePng(1);
  }
  // What a card writes before it opens the screen.
  void HandOver(const std::string& answer, const std::string& cost) {
    Settings().SetText(keys::ID, "41");
    Settings().SetText(keys::CompName, "Bike");
    // Six parts joined by dashes; the screen shows the first three, as 2031.04.05.
    Settings().SetText(keys::CompEndDate, "2031-04-05-18-30-00");
    // The cost stays text, as in the settings, which lets a test hand over "two".
    Settings().SetText(keys::TicketAmount, cost);
    Settings().SetText(keys::CompDescription, "A red bike");
    Settings().SetText(keys::CompQuestion, "Is it red?");
    Settings().SetText(keys::CompAnswer, answer);
    Settings().SetText(keys::CompRules, "One winner");
    Settings().SetText(keys::UILocation, picture_.string());
  }
  // A scripted reply stands for each later request to the path until another call replaces it, so
  // one call can serve several entries, and a second call changes the answer between two presses.
  void Answer(std::string_view path, platform::HttpOutcome outcome) { FakeHttp().SetReply(Url(path), std::move(outcome)); }
  // The record runs through the whole test, across reopened screens, so a count taken after a loop
  // covers every row of its table.
  std::vector<FakeHttpCall> CallsTo(std::string_view path) { return FakeHttp().CallsTo(Url(path)); }

  // Opens the screen and waits until its picture has loaded and the cover lets input through.
  void OpenCompetition() {
    // The picture must be on disk by now: without it the cover stays up and the wait fails.
    Open(app::screens::CompInfo);
    ASSERT_TRUE(RunUntil([this] { return !Control<engine::FadeGroup>("LoadingScreen").blocksRaycasts; })) << LogText();
  }
  CompInfoScript& Script() { return Control<CompInfoScript>("Manager"); }
  // Picks `choice` (the object name of an answer button, or empty for none) and presses send.
  void Send(const std::string& choice) {
    // An empty choice leaves the selection as it is. On a newly opened screen that means no
    // answer; after an earlier Send it means sending the same answer again.
    if (!choice.empty()) Press(choice);
    Press("SendButton");
    RunFrames(3);
  }
  ::testing::AssertionResult RunUntilMessage(const std::string& text) {
    // The message is read after the wait ends, so a failure reports what the screen showed instead
    // of the expected text.
    return RunUntil([this, text] { return ErrorText() == text; }) << " (message \"" << ErrorText() << "\")";
  }
  std::vector<CachedRow> Entered() { return CachedRows(DataDirectory(), "EnteredCompetition"); }
  // The entry counts of competition `id`'s rows, in table order.
  std::vector<std::string> EnteredCounts(const std::string& id) {
    // Keeps a row whose count is empty as "", so a test can tell a row without a count from no row
    // at all.
    std::vector<std::string> counts;
    for (const CachedRow& entered : Entered()) {
      if (entered.id == id) counts.push_back(entered.numEntries);
    }
    return counts;
  }
  void ExpectCount(const std::string& id, const std::string& count) {
    // Compares the whole list, so a second row for the same competition fails too, even if its
    // count is right.
    EXPECT_EQ(EnteredCounts(id), std::vector<std::string>{count});
  }

  // Declared last, yet initialised before the constructor's body runs, which is why the body can
  // already use it.
  std::filesystem::path picture_ = DataDirectory() / "CompImages" / "bike.png";
};

// The stored answer is matched exactly: "TRUE" and "Yes " (with its trailing space) are not
// recognised. The labels then fall back to TRUE and FALSE and CompA stays empty, so neither button
// can be right.
TEST_F(CompetitionEntryTest, StoredAnswerGivesTheRightChoiceAndTheButtonLabels) {
  struct Case {
    std::string stored, right, trueLabel, falseLabel;
  };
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
    // With no right choice, both buttons are tried, to show that an empty CompA matches neither.
    if (c.right.empty()) {
      for (const char* choice : {"TrueBut", "FalseBut"}) {
        Send(choice);
        EXPECT_EQ(ErrorText(), "Incorrect Answer") << choice;
      }
    }
  }
  EXPECT_TRUE(CallsTo(endpoints::kEnterComp).empty());
}

// The order is: an answer is chosen, it is right, the tickets suffice. The third row breaks two
// rules at once, a wrong answer and 0 tickets, and its message shows which check came first. In
// the fourth, 1 ticket is less than the cost of 2.
TEST_F(CompetitionEntryTest, ChecksRunInOrderAndAFailedOneSendsNothing) {
  struct Case {
    std::string tickets, cost, choice, message;
  };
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
    // A failed check must leave the button usable, or the player could not correct the answer and
    // send again.
    EXPECT_TRUE(Interactable("SendButton"));
  }
  EXPECT_TRUE(CallsTo(endpoints::kEnterComp).empty());
  EXPECT_TRUE(CallsTo(endpoints::kUpdateCurrency).empty());
}

// The phone's total only decides whether the entry may be sent; what is stored afterwards comes
// from the reply. In the first row a cost equal to the total, 5 of 5, is still allowed. In the
// second, 5 less 3 would be 2, but the reply's 9 is stored. In the third, "007" passes as a number
// and is replaced by "7".
TEST_F(CompetitionEntryTest, TheStoredTotalsAreTheOnesTheEntrysReplyEndsWith) {
  struct Case {
    std::string tickets, cost, reply, stored;
  };
  const Case cases[] = {
      {"5", "5", "Entry recorded|Tickets:0|Coins:12", "0"},
      {"5", "3", "Entry recorded|Tickets:9|Coins:12", "9"},  // the server's word, not the phone's sum
      {"007", "0", "Entry recorded|Tickets:7|Coins:12", "7"},
  };
  for (const Case& c : cases) {
    const TableCase row(c.tickets, c.cost, c.reply);
    SetTotals(c.tickets, "12");
    HandOver("yes", c.cost);
    Answer(endpoints::kEnterComp, platform::MakeHttpReply(c.reply));
    OpenCompetition();
    Send("TrueBut");
    ASSERT_TRUE(RunUntilMessage("Done."));
    EXPECT_EQ(Settings().GetText(keys::TicketTotal), c.stored);
    EXPECT_EQ(Settings().GetText(keys::CoinTotal), "12");
  }
  EXPECT_TRUE(CallsTo(endpoints::kUpdateCurrency).empty());
}

// Every answer of an entry the server made ends with the totals: a reply without them (cut short,
// or some other page) is no answer, so nothing is counted and the next press asks again, under
// the same request id, for what the server did.
TEST_F(CompetitionEntryTest, AReplyWithoutTheTotalsIsNoAnswerAndTheNextPressAsksAgain) {
  SetTotals("4", "12");
  HandOver("yes", "2");
  Answer(endpoints::kEnterComp, platform::MakeHttpReply("Entry recorded"));
  OpenCompetition();
  Send("TrueBut");
  ASSERT_TRUE(RunUntilMessage("Error Please Try Again"));
  // The total stays at 4: the phone takes nothing off by itself when the reply can't be read.
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "4");
  Answer(endpoints::kEnterComp, platform::MakeHttpReply("Entry recorded|Tickets:2|Coins:12"));
  Send("TrueBut");
  ASSERT_TRUE(RunUntilMessage("Done."));
  const auto sent = CallsTo(endpoints::kEnterComp);
  ASSERT_EQ(sent.size(), 2u);
  // The same id on both requests marks them as one entry, so the second press asks about the first
  // instead of making a new one.
  EXPECT_EQ(RequestIdOf(sent[0]), RequestIdOf(sent[1]));
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "2");
}

// Follows one entry from the screen's labels through the request to the table row, the stored
// totals and the return to the menu.
TEST_F(CompetitionEntryTest, AnEntryIsOneExchangeThenItIsCountedAndTheMenuOpens) {
  OpenCompetition();
  EXPECT_EQ(Text("CompNameTXT"), "Bike");
  EXPECT_EQ(Text("CompEndDateTXT"), "2031.04.05");
  EXPECT_EQ(Text("TicketAmountTXT"), "2");
  EXPECT_EQ(Text("CompQTXT"), "Is it red?");
  Send("TrueBut");
  ASSERT_TRUE(RunUntilMessage("Done.")) << LogText();
  EXPECT_TRUE(ShowsSuccess());

  const auto entries = CallsTo(endpoints::kEnterComp);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].timeoutSeconds, 10);
  // The full list is compared, so an extra, missing or reordered field fails. The request id
  // differs by entry, so it is taken from the call itself and its form is checked separately
  // below. The answer goes out as "True" although the setting holds "yes" and the button reads
  // YES.
  EXPECT_EQ(Fields(entries[0]), (std::vector<std::pair<std::string, std::string>>{{"userIDstring", "7"},
                                                                                  {"userNamestring", "Ann"},
                                                                                  {"userEmailstring", "ann@example.com"},
                                                                                  {"compNamestring", "Bike"},
                                                                                  {"compIDstring", "41"},
                                                                                  {"answerstring", "True"},
                                                                                  {"requestidstring", RequestIdOf(entries[0])},
                                                                                  {"tokenstring", "token-7"}}));
  EXPECT_TRUE(protocol::IsWellFormedRequestId(RequestIdOf(entries[0])));
  EXPECT_TRUE(CallsTo(endpoints::kUpdateCurrency).empty()) << "the entry's own reply carries the totals";
  const auto rows = Entered();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, "41");
  EXPECT_EQ(rows[0].ended, "false");
  EXPECT_EQ(rows[0].uiLocation, picture_.string());
  ExpectCount("41", "1");
  EXPECT_TRUE(LogHas("Record Inserted!"));
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "1");
  EXPECT_EQ(Settings().GetText(keys::CoinTotal), "12");

  RunSeconds(0.5f);
  EXPECT_EQ(App().CurrentScreen(), app::screens::CompInfo) << "\"Done.\" shows for a second";
  EXPECT_TRUE(WaitForScreen(app::screens::MainMenu));
}

// A row with count "1" is updated in place to "2". A row whose count is empty is left alone and a
// new row with "1" is added after it, hence the two counts expected.
TEST_F(CompetitionEntryTest, ALaterVisitCountsOnAndARowWithoutACountGetsASecondRow) {
  struct Case {
    const char* label;
    std::string existingCount;
    std::vector<std::string> countsAfter;
  };
  const Case cases[] = {{"counted once", "1", {"2"}}, {"count missing", "", {"", "1"}}};
  for (const Case& c : cases) {
    const TableCase row(c.label);
    // Each case starts from a fresh table; otherwise the second would also find the first one's
    // row for competition 41.
    ExecOnDatabase(DataDirectory(), "DROP TABLE IF EXISTS EnteredCompetition");
    ExecOnDatabase(DataDirectory(), kEnteredTable);
    ExecOnDatabase(DataDirectory(), "INSERT INTO EnteredCompetition(ID, CompName, NumEntries, CompEnded) VALUES "
                                    "('41', 'Bike', '" + c.existingCount + "', 'false')");
    SetTotals("3", "12");
    OpenCompetition();
    Send("TrueBut");
    ASSERT_TRUE(RunUntilMessage("Done."));
    EXPECT_EQ(EnteredCounts("41"), c.countsAfter);
  }
  EXPECT_TRUE(LogHas("1 Record Updated!"));
}

// A timeout doesn't tell whether the server took the entry, so the phone counts nothing and keeps
// its 3 tickets until a reply arrives. The resend brings that reply: one row with count "1", and 1
// ticket left.
TEST_F(CompetitionEntryTest, ALostAnswerSaysSoAndTheNextPressSendsTheSameEntryAgain) {
  Answer(endpoints::kEnterComp, platform::MakeHttpTimeout());
  OpenCompetition();
  Send("TrueBut");
  ASSERT_TRUE(RunUntilMessage("Request Timeout Please Try Again"));
  EXPECT_TRUE(Interactable("SendButton"));
  EXPECT_TRUE(Entered().empty());
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "3");

  // The server had entered the player; the resend gets its first answer.
  Answer(endpoints::kEnterComp, platform::MakeHttpReply(kEntered));
  // TrueBut is still chosen from the first press, so only send is pressed.
  Send("");
  ASSERT_TRUE(RunUntilMessage("Done."));
  const auto entries = CallsTo(endpoints::kEnterComp);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(RequestIdOf(entries[1]), RequestIdOf(entries[0])) << "one entry, one request id";
  ExpectCount("41", "1");
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "1");
}

// A session error is not treated as an ordinary refusal: the token is cleared and the player is
// taken to the landing screen, with no entry recorded.
TEST_F(CompetitionEntryTest, ARefusedSessionLogsThePlayerOut) {
  Answer(endpoints::kEnterComp, platform::MakeHttpReply("Error: session"));
  OpenCompetition();
  Send("TrueBut");
  ASSERT_TRUE(RunUntilMessage("Please log in again"));
  EXPECT_EQ(Settings().GetText(keys::Token), "");
  EXPECT_TRUE(WaitForScreen(app::screens::LandingScreen));
  EXPECT_TRUE(Entered().empty());
}

// A reply that gives a reason after "Error:" is shown as it came. A bare "Error" or a 502 page has
// no reason to show, so the general message appears.
TEST_F(CompetitionEntryTest, ARefusedEntrySpendsAndRecordsNothingAndSaysWhy) {
  struct Case {
    std::string body;
    long status;
    std::string shown;
  };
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
  // Four rows, four requests: a refused entry is not sent again unless the player presses.
  EXPECT_EQ(CallsTo(endpoints::kEnterComp).size(), std::size(cases));
  EXPECT_TRUE(Entered().empty());
  EXPECT_EQ(Settings().GetText(keys::TicketTotal), "3");
}

// Tries to enter three times while the first request is still unanswered: two presses and a direct
// call.
TEST_F(CompetitionEntryTest, PressingSendTwiceSendsOneEntry) {
  OpenCompetition();
  Press("TrueBut");
  // Holding the replies keeps the first entry under way; otherwise it could finish before the
  // later attempts, and they would prove nothing.
  FakeHttp().Hold(true);
  engine::GameObject& send = Object("SendButton");
  App().GetInput().Press(send);
  App().GetInput().Press(send);
  RunFrames(2);
  // Goes past the button, so that the script itself must refuse a second entry and not only the
  // disabled button.
  Script().EnterComp();
  EXPECT_FALSE(Interactable("SendButton"));
  FakeHttp().Hold(false);
  ASSERT_TRUE(RunUntilMessage("Done."));
  EXPECT_EQ(CallsTo(endpoints::kEnterComp).size(), 1u);
  ExpectCount("41", "1");
}

// The cover lifts only once the picture has loaded. With the file missing, it stays up, blocks
// input to the screen below and offers RetryButton.
TEST_F(CompetitionEntryTest, ThePictureHoldsTheCoverAndRetryLoadsItAgain) {
  std::filesystem::remove(picture_);
  // Opened directly, because OpenCompetition waits for the cover to lift, and here it must not.
  Open(app::screens::CompInfo);
  ASSERT_TRUE(RunUntil([this] { return Text("LoadingScreenErrorText") == "Something Went Wrong  Please Try Again"; }));
  EXPECT_TRUE(Object("RetryButton").ActiveSelf());
  EXPECT_TRUE(Control<engine::FadeGroup>("LoadingScreen").blocksRaycasts);
  EXPECT_TRUE(LogHas("This is The file Loc: " + picture_.string() + "!!"));

  // Puts the file back at the same path, so the retry finds it without the screen being reopened.
  WritePicture();
  Press("RetryButton");
  ASSERT_TRUE(RunUntil([this] { return !Control<engine::FadeGroup>("LoadingScreen").blocksRaycasts; }));
  EXPECT_NE(Script().UIImage->Image(), nullptr);
  EXPECT_EQ(Text("LoadingScreenErrorText"), "");

  Press("BackButton");
  EXPECT_TRUE(WaitForScreen(app::screens::MainMenu));
}

}  // namespace
}  // namespace brisk::test
