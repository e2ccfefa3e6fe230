// The entered list of the main menu and the ended-competitions screen, over a real SQLite file and
// real picture files, their winner requests answered by the scripted HTTP client.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "MenuProbes.h"
#include "app/competitions/ActvieCompUIScript.h"
#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/EndedCompCardGB.h"
#include "app/competitions/EndedCompManager.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/ScreenNames.h"
#include "app/core/SettingsKeys.h"
#include "app/menus/MenuSelector.h"
#include "engine/Input.h"
#include "engine/VerticalList.h"
#include "platform/FakeHttpClient.h"
#include "protocol/Endpoints.h"
#include "protocol/ReplyRecords.h"
#include "server/admin/DemoCatalogue.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

namespace endpoints = protocol::endpoints;
using app::competitions::CompUIScript;
using app::competitions::EndedCompCardGB;

// Each test writes SQLite tables and picture files into the harness's data directory, scripts the
// winner replies, then opens the main menu or the ended-competitions screen and reads back cards,
// requests and stored rows. Tables and replies have to be in place before the screen opens,
// because the cards are built from them while it loads. The open helpers return once the loading
// flags are set and input gets through, so the checks that follow see a finished list. The column
// list here has no closing bracket: MakeTable adds it, with NumEntries before it for the entered
// table.
constexpr char kColumns[] = "(ID VARCHAR(100), CompName VARCHAR(100), CompEndDate VARCHAR(100), TicketAmount "
                            "VARCHAR(100), CompDescription VARCHAR(100), CompQuestion VARCHAR(100), CompAnswer "
                            "VARCHAR(100), CompRules VARCHAR(100), UILocation VARCHAR(100), CompEnded VARCHAR(100)";

// One row for MakeTable. `ended` is the stored text, so "true", "false" and the empty mark are
// three separate cases, and `numEntries` is written for EnteredCompetition only.
struct Row {
  std::string id, name, ended, numEntries;
  // When false, the path is still stored in UILocation but no file is written there, which makes
  // the missing-picture case.
  bool picture = true;
};

// Collects the `Card` components among the list's direct children, in child order, and skips
// children without one. The pointers are borrowed from the screen's objects, so fetch them again
// after another screen has opened.
template <class Card>
std::vector<Card*> CardsIn(const engine::Application& app, std::string_view list) {
  std::vector<Card*> cards;
  engine::GameObject* content = app.Find(list);
  // A list that is not found gives the same result as one without cards, so wait for the screen
  // before relying on an empty answer.
  if (content == nullptr) return cards;
  for (engine::GameObject* child : content->Children()) {
    if (auto* card = child->GetComponent<Card>()) cards.push_back(card);
  }
  return cards;
}

// The fixture's shared state is `winners_`: Winner fills it and the HTTP handler reads it when a
// request comes in, so tests can script replies after the constructor has run.
class ListsTest : public AppTest {
 protected:
  ListsTest() {
    LogIn("7", "Ann", "ann@example.com", "token-7");
    Settings().SetInt(app::keys::MainMenuNotice, 1);
    Settings().SetInt(app::keys::ActiveCompInt, 1);  // the Active page's one-time notice was seen
    FakeHttp().SetReply(Url(endpoints::kCheckNewContent),
                        platform::MakeHttpReply("NoNewContent:NoNewContent|Coins:12|Tickets:3"));
    // A phone whose open catalogue is empty asks for it whatever the check says; none is open.
    FakeHttp().SetReply(Url(endpoints::kGetComps), platform::MakeHttpReply("No Data"));
    // Answers winner requests by the id in their form. For other addresses it returns nullopt,
    // which leaves them to the fixed replies set above.
    FakeHttp().SetHandler([this](const platform::FakeHttpCall& call) -> std::optional<platform::HttpOutcome> {
      if (call.url != Url(endpoints::kGetWinnerForEndComps)) return std::nullopt;
      const auto found = winners_.find(call.form.Get("idstring"));
      // An id without a scripted outcome counts as having no winner yet, not as a failed request.
      if (found == winners_.end()) return platform::MakeHttpReply("No Data");
      return found->second;
    });
    // MakeTable's ofstream does not create folders, so the picture folder must exist first.
    std::filesystem::create_directories(DataDirectory() / "CompImages");
  }

  // Makes `table` with `rows` (CompetitionInfo's columns, plus NumEntries for EnteredCompetition).
  void MakeTable(const std::string& table, const std::vector<Row>& rows) {
    // The flag has to steer the table's columns, the insert's column list and its values alike, or
    // the insert would not match the table.
    const bool entered = table == "EnteredCompetition";
    ExecOnDatabase(DataDirectory(), "CREATE TABLE " + table + kColumns + (entered ? ", NumEntries VARCHAR(100))" : ")"));
    for (const Row& row : rows) {
      const auto picture = DataDirectory() / "CompImages" / (row.id + ".png");
      // With a picture the id must be a number, as std::stoi throws otherwise. The temporary
      // stream closes at the end of the statement, so the file is complete before its row is
      // inserted.
      if (row.picture) std::ofstream(picture, std::ios::binary) << server::DemoPicturePng(std::stoi(row.id));
      // Values are pasted in as they are, so test data must hold no single quote. The end date is
      // the same for every row, so it is the CompEnded mark that tells ended rows from open ones.
      ExecOnDatabase(DataDirectory(),
                     "INSERT INTO " + table + "(ID, CompName, CompEndDate, TicketAmount, UILocation, CompEnded" +
                         (entered ? ", NumEntries" : "") + ") VALUES ('" + row.id + "', '" + row.name +
                         "', '2031-01-01-00-00-00', '2', '" + picture.string() + "', '" + row.ended + "'" +
                         (entered ? ", '" + row.numEntries + "'" : "") + ")");
    }
  }
  void Winner(const std::string& id, platform::HttpOutcome outcome) { winners_[id] = std::move(outcome); }
  // Gives the ids in the order the requests were made. One whose reply is still held back is
  // listed too, which the one-at-a-time check needs.
  std::vector<std::string> WinnerRequests() {
    std::vector<std::string> ids;
    for (const auto& call : FakeHttp().CallsTo(Url(endpoints::kGetWinnerForEndComps))) {
      ids.emplace_back(call.form.Get("idstring"));
    }
    return ids;
  }

  // Opens the main menu and its Active page, and waits until the entered list is built.
  void OpenEnteredList() {
    Open(app::screens::MainMenu);
    ASSERT_TRUE(RunUntil([this] {
      auto* loading = LoadingScreen(App());
      // The flags are tested first, so the menu manager is not touched before the loading screen
      // exists and reports both lists ready.
      return loading != nullptr && loading->IsOpenCompReady && loading->IsActiveCompReady &&
             MenuManager(App())->ACUIS->IsListBuilt();
    })) << LogText();
    KeepTheTrackingPromptAway();
    // A press sent earlier would meet the loading screen that still covers the tab.
    ASSERT_TRUE(RunUntil([this] { return App().GetInput().Reaches(Object("ActiveTab")); }))
        << "the loading screen lifts";
    Press("ActiveTab");
    auto* selector = App().FindComponent<app::menus::MenuSelector>();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(RunUntil([selector] { return selector->CurrentVal1 == app::menus::kActivePagePosition; }))
        << "the Active page slides in";
  }
  std::vector<CompUIScript*> EnteredCards() { return CardsIn<CompUIScript>(App(), "ActiveCompContentGB"); }

  // Opens the ended-competitions screen and waits for its loading screen's flags.
  void OpenEndedList() {
    Open(app::screens::EndedCompetition);
    WaitForEndedList();
  }
  // Kept apart from OpenEndedList for tests that reach the screen by a button press instead of
  // opening it directly.
  void WaitForEndedList() {
    ASSERT_TRUE(RunUntil([this] {
      auto* loading = LoadingScreen(App());
      return loading != nullptr && loading->IsOpenCompReady && loading->IsActiveCompReady;
    })) << LogText();
    KeepTheTrackingPromptAway();
    ASSERT_TRUE(RunUntil([this] { return App().GetInput().Reaches(Object("BackButton")); }))
        << "the loading screen lifts";
  }
  // The tracking prompt comes up 10 s of app time after a loading screen lifts, and frames spent
  // waiting for pictures are app time too; it has no part in these tests.
  void KeepTheTrackingPromptAway() { LoadingScreen(App())->StopAllCoroutines(); }
  // The content object has the same name as the menu's entered list; the open screen and the card
  // type tell the two apart.
  std::vector<EndedCompCardGB*> EndedCards() { return CardsIn<EndedCompCardGB>(App(), "ActiveCompContentGB"); }

  // std::less<> lets the handler look an id up without first turning it into a std::string.
  std::map<std::string, platform::HttpOutcome, std::less<>> winners_;
};

TEST_F(ListsTest, AnEmptyOrMissingEnteredTableLeavesTheListEmptyWithoutHoldingTheMenu) {
  // The missing table goes first, because the table made in the second pass stays in the database.
  // OpenEnteredList itself fails if the menu is held up.
  for (const bool withTable : {false, true}) {
    const TableCase row(withTable ? "empty table" : "no table");
    if (withTable) MakeTable("EnteredCompetition", {});
    OpenEnteredList();
    EXPECT_TRUE(EnteredCards().empty());
  }
}

TEST_F(ListsTest, EveryEnteredRowGivesACardInTableOrderWithItsCount) {
  // The ids run 3, 1, 2, so a list sorted by id would fail the order check.
  MakeTable("EnteredCompetition",
            {{"3", "Bike", "false", "1"}, {"1", "Phone", "false", "5"}, {"2", "Watch", "", "2", false}});
  OpenEnteredList();
  const auto cards = EnteredCards();
  ASSERT_EQ(cards.size(), 3u) << LogText();
  const char* names[] = {"Bike", "Phone", "Watch"};
  const char* counts[] = {"1", "5", "2"};
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const TableCase row(names[i]);
    EXPECT_EQ(cards[i]->CompName, names[i]);
    EXPECT_EQ(cards[i]->EntriesTxt->Text(), counts[i]);
    EXPECT_FLOAT_EQ(cards[i]->Object().Rect().scale.x, app::competitions::kCardScale);
    EXPECT_FALSE(cards[i]->IsMainCompUI);
  }
  EXPECT_NE(cards[0]->UIImage->Image(), nullptr);
  EXPECT_EQ(cards[2]->UIImage->Image(), nullptr) << "a missing picture file keeps the template's";
  EXPECT_TRUE(LogHas("File Does Not Exists"));
  // An empty ended mark makes an ended card, which asks for its winner at once.
  EXPECT_FALSE(cards[0]->iscompfinished);
  EXPECT_TRUE(cards[2]->iscompfinished);
  // The list must equal exactly {"2"}: a request for the unfinished cards 3 or 1 ahead of it would
  // keep this from coming true.
  ASSERT_TRUE(RunUntil([this] { return WinnerRequests() == std::vector<std::string>{"2"}; })) << LogText();
}

TEST_F(ListsTest, ViewWinnerRemovesEveryRowOfThatNameThenOpensTheEndedCompetitionsAtIt) {
  // Row 9 shares the name Watch but has another id and is not marked ended, so its removal shows
  // that the name alone picks the rows. Only Bike may remain.
  MakeTable("EnteredCompetition",
            {{"2", "Watch", "true", "1"}, {"3", "Bike", "false", "1"}, {"9", "Watch", "false", "4"}});
  // The watch's card comes last of four, below the first screenful.
  MakeTable("CompetitionInfo",
            {{"5", "Kite", "true", ""}, {"6", "Drone", "true", ""}, {"7", "Phone", "true", ""}, {"2", "Watch", "true", ""}});
  for (const char* id : {"2", "5", "6", "7"}) {
    Winner(id, platform::MakeHttpReply(protocol::ReplyOf(protocol::WinnerRecord{"player7"})));
  }
  OpenEnteredList();
  // The button shows up only after the winner's reply has arrived, so it has to be waited for.
  ASSERT_TRUE(RunUntil([this] { return App().Find("ViewWinnerButton") != nullptr; })) << LogText();
  EXPECT_EQ(EnteredCards()[0]->CompWinner, "@player7");
  Press("ViewWinnerButton");
  ASSERT_TRUE(WaitForScreen(app::screens::EndedCompetition));
  const auto rows = CachedRows(DataDirectory(), "EnteredCompetition");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Bike");

  WaitForEndedList();
  RunFrames(2);
  const auto cards = EndedCards();
  ASSERT_EQ(cards.size(), 4u);
  auto& list = Control<engine::VerticalList>("ActiveCompContentGB");
  EXPECT_GT(list.ScrollOffset(), 0.0f);
  EXPECT_TRUE(list.ShowsRow(cards[3]->Object())) << "the watch's card is in view";
  EXPECT_FALSE(list.ShowsRow(cards[0]->Object())) << "scrolled past the first";

  // The navigation bar's way in opens the list at its top again.
  Press("BackButton");
  ASSERT_TRUE(WaitForScreen(app::screens::MainMenu));
  // Opened without View Winner this time, so an offset of 0 shows that the earlier jump to the
  // watch is not remembered.
  Open(app::screens::EndedCompetition);
  WaitForEndedList();
  RunFrames(2);
  EXPECT_EQ(Control<engine::VerticalList>("ActiveCompContentGB").ScrollOffset(), 0.0f);
}

TEST_F(ListsTest, EndedScreenAsksForEveryRowsWinnerInTurnAndShowsTheEndedOnes) {
  // Row 1 has a winner; 2 is open, so it is asked about but gets no card; 3 falls back to "No
  // Data" and reads "Winner Coming Soon"; 4 times out and is left out; 5 shows its reply's own
  // text. That leaves the cards Bike, Watch and Kite.
  MakeTable("CompetitionInfo", {{"1", "Bike", "true", ""},
                                {"2", "Phone", "false", ""},
                                {"3", "Watch", "true", "", false},
                                {"4", "Drone", "true", ""},
                                {"5", "Kite", "true", "", false}});
  Winner("1", platform::MakeHttpReply(protocol::ReplyOf(protocol::WinnerRecord{"player7"})));
  Winner("4", platform::MakeHttpTimeout());
  Winner("5", platform::MakeHttpReply("No entries"));

  // One request at a time: the next goes out only once the last is answered.
  FakeHttp().Hold(true);
  Open(app::screens::EndedCompetition);
  // With replies held, five rows still produce a single request, and the loading flag stays down.
  EXPECT_EQ(WinnerRequests(), std::vector<std::string>{"1"});
  EXPECT_FALSE(LoadingScreen(App())->IsOpenCompReady);
  // Must come before the wait, since the flags cannot be set while the first reply is held.
  FakeHttp().Hold(false);
  WaitForEndedList();

  // Id 5 follows the timed-out 4, so one failed request does not stop the chain.
  EXPECT_EQ(WinnerRequests(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  const auto cards = EndedCards();
  ASSERT_EQ(cards.size(), 3u) << "an open row gets no card, a failed request leaves its row out";
  EXPECT_EQ(cards[0]->CompName, "Bike");
  EXPECT_EQ(cards[0]->WinnerTxt->Text(), "@player7");
  EXPECT_EQ(cards[1]->CompName, "Watch");
  EXPECT_EQ(cards[1]->WinnerTxt->Text(), "Winner Coming Soon");
  EXPECT_EQ(cards[2]->WinnerTxt->Text(), "No entries") << "drawn with nobody entered";
  for (auto* card : cards) {
    const TableCase row(card->CompName);
    EXPECT_EQ(card->DaysTxt->Text(), "Ended");
    EXPECT_EQ(card->EntriesTxt->Text(), "");
    EXPECT_TRUE(card->iscompfinished);
  }
  // Pictures arrive some frames after the cards. Waiting for the first one also gives the card
  // without a file time to change before it is checked.
  ASSERT_TRUE(RunUntil([&cards] { return cards[0]->UIImage->Image() != nullptr; }));
  EXPECT_EQ(cards[1]->UIImage->Image(), nullptr) << "a missing picture keeps the template's";
  EXPECT_EQ(App().Find("EmptyText"), nullptr) << "the empty-list note stays hidden";

  Press("BackButton");
  EXPECT_TRUE(WaitForScreen(app::screens::MainMenu));
}

TEST_F(ListsTest, EndedScreenWithoutRowsLiftsItsLoadingScreenAtOnce) {
  for (const bool withTable : {false, true}) {
    const TableCase row(withTable ? "empty table" : "no table");
    if (withTable) MakeTable("CompetitionInfo", {});
    OpenEndedList();
    EXPECT_TRUE(EndedCards().empty());
    // Without rows there is nobody to ask about, so the flags must be set without any winner
    // reply.
    EXPECT_TRUE(WinnerRequests().empty());
    EXPECT_TRUE(Object("EmptyText").ActiveSelf());
  }
}

}  // namespace
}  // namespace brisk::test
