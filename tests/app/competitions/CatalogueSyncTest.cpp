// The main menu's catalogue sync and picture cache against a scripted server on loopback, with
// a real SQLite file and real picture files.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <filesystem>
#include <thread>
#include <vector>


#include "MenuProbes.h"
#include "app/competitions/CompImageCache.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/ScreenNames.h"
#include "engine/Input.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "protocol/Endpoints.h"
#include "protocol/UrlForm.h"
#include "server/admin/DemoCatalogue.h"
#include "support/StubHttpServer.h"
#include "support/TempDir.h"
#include "support/app/AppHarness.h"

namespace brisk::test {
namespace {

namespace endpoints = protocol::endpoints;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The path prefix for pictures as a string, so that a picture's name can be added to it when
// requests are counted.
const std::string kPicturePath = std::string(endpoints::kPicturesPrefix);

// Gives each test a scripted server, a logged-in player and a data directory with real files. A
// test sets the catalogue and pictures, visits the menu, and then compares the cards, the table
// rows, the saved files and the requests the server received. Later visits in the same test work
// on what the earlier ones left behind.
class CatalogueSyncTest : public AppTest {
 protected:
  // The server is started before the login, so the app already has a server when the player's
  // session is stored.
  CatalogueSyncTest() : server_(StartScriptedServer()) { LogIn("7", "Ann", "ann@example.com", "token-7"); }

  // One day (86,400 seconds) after the app's clock, worked out anew at each call. A stored date
  // can be compared with a later call only while that clock still gives the same formatted time.
  std::string EndsInADay() { return LocalEndDate(Clock().Now(), 86400s); }

  // Three competitions with their pictures, in the order 3, 1, 2.
  void ServeThree() {
    // The ids are deliberately out of order, so a list sorted by id (1, 2, 3) can be told from one
    // in reply order (3, 1, 2). One picture lies in a subfolder. Every record ends in ";", because
    // a last record without it is dropped.
    server_.SetCatalogue(CatalogueRecord("3", "Bike", EndsInADay(), "bike.png") + ";" +
                         CatalogueRecord("1", "Phone", EndsInADay(), "phone.png") + ";" +
                         CatalogueRecord("2", "Watch", EndsInADay(), "sub/watch.png") + ";");
    server_.SetPicture("bike.png", server::DemoPicturePng(1));
    server_.SetPicture("phone.png", server::DemoPicturePng(2));
    server_.SetPicture("sub/watch.png", server::DemoPicturePng(3));
  }

  // Loads "MainMenu" at once, as the start screen does for a logged-in player.
  void OpenMenu() { App().LoadScreen(app::screens::MainMenu); }

  // Runs a visit of the menu to its ready flag, then until `cards` cards show their pictures.
  void Visit(std::size_t cards) {
    // The ready flag and the pictures are waited for separately, since the list can be ready while
    // a card has no picture. Use this only when each expected card will get its picture; otherwise
    // the second wait cannot succeed.
    OpenMenu();
    ASSERT_TRUE(RunUntil([this] { return OpenListReady(App()); })) << LogText();
    ASSERT_TRUE(RunUntil([this, cards] {
      // The count must match exactly, so extra cards keep the wait going as well. With `cards` 0
      // the loop has nothing to check, and an empty list is enough.
      if (Cards().size() != cards) return false;
      for (auto* card : Cards()) {
        if (card->UIImage->Image() == nullptr) return false;
      }
      return true;
    })) << LogText();
  }

  // Looks the cards up anew at each call, so after another visit it returns those of the menu now
  // on screen.
  std::vector<app::competitions::CompUIScript*> Cards() const { return OpenCards(App()); }
  std::vector<CachedRow> Rows(const std::string& table = "CompetitionInfo") const {
    return CachedRows(DataDirectory(), table);
  }
  // The full path a picture name is expected to have on disk. Subfolders in the name are kept, as
  // with "sub/watch.png".
  fs::path Cached(const std::string& name) const {
    return app::competitions::CompImagesDirectory(DataDirectory()) / name;
  }

  // A reference to the server that StartScriptedServer returned; the fixture does not own it.
  ScriptedGameServer& server_;
};

TEST_F(CatalogueSyncTest, FirstVisitCachesEveryCompetitionInReplyOrderAndReportsOnce) {
  ServeThree();
  Visit(3);

  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].id, "3");
  EXPECT_EQ(rows[1].id, "1");
  EXPECT_EQ(rows[2].id, "2");
  EXPECT_EQ(rows[2].uiLocation, Cached("sub/watch.png").string());
  for (const auto& row : rows) {
    // The column holds text, so the flag is compared with the word "false".
    EXPECT_EQ(row.ended, "false");
    EXPECT_TRUE(fs::exists(row.uiLocation)) << row.uiLocation;
  }
  // The same number gives the same demo picture, so the size of the saved file can be compared
  // with a picture made again here.
  EXPECT_EQ(fs::file_size(Cached("bike.png")), server::DemoPicturePng(1).size());

  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0]->CompName, "Bike");
  EXPECT_EQ(cards[0]->TickectTxt->Text(), "2");

  // The list may be ready before the download status has reached the server.
  ASSERT_TRUE(RunUntil([this] { return !server_.RequestsTo(std::string(endpoints::kUpdateCompUI)).empty(); }))
      << LogText();
  const auto reports = server_.RequestsTo(std::string(endpoints::kUpdateCompUI));
  ASSERT_EQ(reports.size(), 1u);
  const auto form = protocol::UrlForm::Decode(reports[0].body);
  ASSERT_TRUE(form);
  ASSERT_EQ(form->Fields().size(), 4u);
  // The session token is expected as the last field, both in this report and in the check for new
  // content below.
  EXPECT_EQ(form->Fields().back(), (protocol::UrlForm::Field{"tokenstring", "token-7"}));
  const auto check = protocol::UrlForm::Decode(server_.RequestsTo(std::string(endpoints::kCheckNewContent))[0].body);
  EXPECT_EQ(check->Fields().back(), (protocol::UrlForm::Field{"tokenstring", "token-7"}));

  EXPECT_EQ(Settings().GetText("TicketTotal"), "3");
  EXPECT_EQ(Settings().GetText("CoinTotal"), "12");
  EXPECT_TRUE(LogHas("Saved Data to: " + app::competitions::BackslashForm(Cached("sub/watch.png"))));
  EXPECT_EQ(CountLogLines("Record Inserted!"), 3);
}

// Each card stands, with its picture, as soon as that picture has arrived: while the last
// download is still on its way, the cards before it show already, in table order.
TEST_F(CatalogueSyncTest, FirstVisitShowsEachCardAsItsPictureArrives) {
  ServeThree();
  // The flag is shared with the server, which holds back the third picture until the flag turns
  // true. It is atomic because the test sets it while the server may be reading it.
  auto release = std::make_shared<std::atomic<bool>>(false);
  server_.SetReplyAfter(kPicturePath + "sub/watch.png", server::DemoPicturePng(3), release);
  OpenMenu();
  // Names of the cards that have a picture, in the order of the list. A card still waiting for its
  // picture is left out, so the result grows as the downloads finish.
  const auto showing = [this] {
    std::vector<std::string> names;
    for (auto* card : Cards()) {
      if (card->UIImage->Image() != nullptr) names.push_back(card->CompName);
    }
    return names;
  };
  ASSERT_TRUE(RunUntil([&] { return showing().size() == 2; })) << LogText();
  EXPECT_EQ(showing(), (std::vector<std::string>{"Bike", "Phone"}));
  // Two cards are visible, yet the list must not count as ready while the third picture is
  // outstanding.
  EXPECT_FALSE(OpenListReady(App()));

  release->store(true);
  ASSERT_TRUE(RunUntil([&] { return OpenListReady(App()) && showing().size() == 3; })) << LogText();
  EXPECT_EQ(showing(), (std::vector<std::string>{"Bike", "Phone", "Watch"}));
}

TEST_F(CatalogueSyncTest, SecondVisitWithoutNewContentBuildsFromTheLocalTableAlone) {
  ServeThree();
  Visit(3);
  // From here the server reports nothing new, so the cards of the second visit have to come from
  // the table that the first visit filled.
  server_.SetNewContent(false);
  server_.SetCatalogue("No Data");  // would empty the list if it were asked for
  Visit(3);

  // Still one request of each kind after two visits, which shows that the second visit asked for
  // neither the catalogue nor a report.
  EXPECT_EQ(server_.RequestsTo(std::string(endpoints::kGetComps)).size(), 1u);
  EXPECT_EQ(server_.RequestsTo(std::string(endpoints::kUpdateCompUI)).size(), 1u);
  ASSERT_EQ(Cards().size(), 3u);
  EXPECT_EQ(Cards()[2]->CompName, "Watch");
}

TEST_F(CatalogueSyncTest, ACachedIdKeepsItsRowAndALastRecordWithoutItsSemicolonIsDropped) {
  ServeThree();
  Visit(3);
  // Record 1 comes back with a new name and date and is properly ended, so only its known id keeps
  // it from being stored. Record 9 is new, but lacks the closing ";".
  server_.SetCatalogue(CatalogueRecord("1", "Phone v2", "2099-01-01-00-00-00", "phone.png") + ";" +
                       CatalogueRecord("9", "Car", EndsInADay(), "car.png"));
  server_.SetPicture("car.png", server::DemoPicturePng(4));
  Visit(3);

  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u) << "the unterminated record 9 is not read";
  // Index 1 is the competition with id 1, because the rows stand in the order 3, 1, 2. Its first
  // name and date must remain.
  EXPECT_EQ(rows[1].name, "Phone");
  EXPECT_EQ(rows[1].endDate, EndsInADay());
  // The dropped record does not even lead to a picture download.
  EXPECT_TRUE(server_.RequestsTo(kPicturePath + "car.png").empty());
}

TEST_F(CatalogueSyncTest, FailedOrRefusedPicturesInsertNoRowAndSaveNothing) {
  // Four kinds of picture: one the server fails to deliver, one whose name climbs out of the
  // folder, one with an absolute path, and one that works. Only the last may leave a row and a
  // file.
  server_.SetCatalogue(CatalogueRecord("1", "Broken", EndsInADay(), "gone.png") + ";" +
                       CatalogueRecord("2", "Escape", EndsInADay(), "../escape.png") + ";" +
                       CatalogueRecord("3", "Rooted", EndsInADay(), "/tmp/rooted.png") + ";" +
                       CatalogueRecord("4", "Fine", EndsInADay(), "fine.png") + ";");
  server_.SetPicture("gone.png", "Server trouble", 500);
  // The server would deliver this picture, so its absence later is due to the app refusing the
  // name and not to a failed download.
  server_.SetPicture("../escape.png", server::DemoPicturePng(1));
  server_.SetPicture("fine.png", server::DemoPicturePng(2));
  Visit(1);

  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, "4");
  EXPECT_FALSE(fs::exists(Cached("gone.png")));
  EXPECT_FALSE(fs::exists(DataDirectory() / "data" / "escape.png"));
  EXPECT_TRUE(server_.RequestsTo(kPicturePath + "../escape.png").empty()) << "a refused name is never fetched";
  EXPECT_TRUE(server_.RequestsTo(kPicturePath + "/tmp/rooted.png").empty());
  EXPECT_TRUE(LogContains("HTTP error 500"));
  ASSERT_EQ(Cards().size(), 1u);

  // Once the server serves the picture, the next catalogue download caches the competition.
  server_.SetPicture("gone.png", server::DemoPicturePng(3));
  // The server still reports new content, so the catalogue is downloaded again. Competition 4
  // keeps its row, and competition 1 is added after it, which is why it is found at index 1.
  Visit(2);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[1].id, "1");
}

TEST_F(CatalogueSyncTest, ADeletedPictureIsFetchedAgainAndBothTablesRepointed) {
  ServeThree();
  Visit(3);
  // Builds the second table by hand, with one entry for the same competition 1 and the same
  // picture path. Both tables then point to the file that is deleted next.
  ExecOnDatabase(DataDirectory(),
      "CREATE TABLE EnteredCompetition (ID VARCHAR(100), CompName VARCHAR(100), CompEndDate VARCHAR(100), "
      "TicketAmount VARCHAR(100), CompDescription VARCHAR(100), CompQuestion VARCHAR(100), CompAnswer VARCHAR(100), "
      "CompRules VARCHAR(100), UILocation VARCHAR(100), NumEntries VARCHAR(100), CompEnded VARCHAR(100));"
      "INSERT INTO EnteredCompetition VALUES ('1', 'Phone', '', '2', '', '', '', '', '" +
      Cached("phone.png").string() + "', '1', 'false');");
  fs::remove(Cached("phone.png"));
  server_.SetNewContent(false);
  // The replacement gets a different name, so that a repointed row can be told from one that still
  // holds the old path. With nothing new on the server, the missing file is the only cause for a
  // download.
  server_.SetPictureName("1", "phone-new.png");
  server_.SetPicture("phone-new.png", server::DemoPicturePng(5));
  Visit(3);

  const std::string fresh = Cached("phone-new.png").string();
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_EQ(Rows()[1].uiLocation, fresh);
  EXPECT_EQ(Rows("EnteredCompetition")[0].uiLocation, fresh);
  EXPECT_TRUE(LogHas("NewLoc: file://" + fresh));
  EXPECT_NE(Cards()[1]->UIImage->Image(), nullptr);
  // Only the tables are repointed during this visit. The card shows the new picture but still
  // carries the path it was built with, so the two must not be expected to agree.
  EXPECT_EQ(Cards()[1]->UILocation, Cached("phone.png").string()) << "the card keeps the old path this visit";
}

TEST_F(CatalogueSyncTest, APictureThatCannotBeWrittenIsReportedAndFetchedAgainOnTheNextVisit) {
  ServeThree();
  server_.SetPictureName("3", "bike.png");
  // A folder where the picture's temporary file must go makes the write fail.
  const fs::path blocker = Cached("bike.png.tmp");
  fs::create_directories(blocker);
  OpenMenu();
  // Visit would not do here: it waits for a picture on each card, and the first card cannot get
  // one.
  ASSERT_TRUE(RunUntil([this] { return OpenListReady(App()) && Cards().size() == 3; })) << LogText();

  EXPECT_TRUE(LogHas("Failed To Save Data to: " + app::competitions::BackslashForm(Cached("bike.png"))));
  EXPECT_TRUE(LogContains("Error: Cannot create " + blocker.string()));
  ASSERT_EQ(Rows().size(), 3u) << "the row goes in all the same";
  EXPECT_EQ(Rows()[0].uiLocation, Cached("bike.png").string());
  EXPECT_FALSE(fs::exists(Cached("bike.png")));
  EXPECT_EQ(Cards()[0]->UIImage->Image(), nullptr);

  // The folder is empty, so a plain remove is enough to clear the way for the temporary file.
  fs::remove(blocker);
  server_.SetNewContent(false);
  // The row was stored although its file was not, and that is what lets this visit notice the
  // missing picture and fetch it without a new catalogue.
  Visit(3);
  EXPECT_EQ(fs::file_size(Cached("bike.png")), server::DemoPicturePng(1).size());
}

TEST_F(CatalogueSyncTest, ABodyThatOnlyBeginsAsAPictureIsRemovedAndFetchedAgainOnTheNextVisit) {
  ServeThree();
  const std::string whole = server::DemoPicturePng(1);
  // The first 64 bytes include the 8-byte signature, so the body passes for a PNG by its beginning
  // and fails only when it is decoded.
  server_.SetPicture("bike.png", whole.substr(0, 64));  // the PNG signature, then nothing to decode
  OpenMenu();
  ASSERT_TRUE(RunUntil([this] { return OpenListReady(App()) && Cards().size() == 3; })) << LogText();
  // The removal can come after the list is ready, so it needs a wait of its own.
  ASSERT_TRUE(RunUntil([this] { return !fs::exists(Cached("bike.png")); })) << LogText();

  EXPECT_TRUE(LogContains("The file is not an image: " + Cached("bike.png").string()));
  EXPECT_TRUE(LogContains("Removed the unreadable picture " + Cached("bike.png").string()));
  EXPECT_EQ(Cards()[0]->UIImage->Image(), nullptr);
  ASSERT_EQ(Rows().size(), 3u) << "the competition stays in the catalogue";

  // With no new catalogue, the next visit fetches the picture only because the unreadable file was
  // removed. Had it stayed, there would be no missing file to replace.
  server_.SetNewContent(false);
  server_.SetPictureName("3", "bike.png");
  server_.SetPicture("bike.png", whole);
  Visit(3);
  EXPECT_EQ(fs::file_size(Cached("bike.png")), whole.size());
}

TEST_F(CatalogueSyncTest, AFailedCatalogueRequestShowsRetryWhichRequestsItAgain) {
  ServeThree();
  // Only the first catalogue request fails, so the retry below can succeed.
  server_.BreakCatalogue(1);
  OpenMenu();
  auto* manager = MenuManager(App());
  ASSERT_TRUE(RunUntil([&] { return !manager->ErrorText->Text().empty(); })) << LogText();
  EXPECT_TRUE(manager->RetryButton->ActiveSelf());
  EXPECT_EQ(manager->ErrorText->Text(), "Error Please Try Again");
  // The loading screen must not count the open list as ready after a failure.
  EXPECT_FALSE(LoadingScreen(App())->IsOpenCompReady);

  // The player can press it once the screen's fade has cleared and nothing lies on top of it.
  engine::Input& input = App().GetInput();
  // The real hit test is used at the button's centre, so an object lying over the button keeps the
  // wait going. A child of the button, such as its label, counts as the button.
  const auto centre = manager->RetryButton->WorldRect().Centre();
  ASSERT_TRUE(RunUntil([&] {
    const engine::GameObject* hit = input.HitTest(centre);
    return hit != nullptr && (hit == manager->RetryButton || hit->Parent() == manager->RetryButton);
  }));
  ASSERT_TRUE(input.Press(*manager->RetryButton));
  ASSERT_TRUE(RunUntil([this] { return OpenListReady(App()); })) << LogText();
  // Two requests in total: the failed one and the one the button made.
  EXPECT_EQ(server_.RequestsTo(std::string(endpoints::kGetComps)).size(), 2u);
  EXPECT_FALSE(manager->RetryButton->ActiveSelf());
  EXPECT_EQ(manager->ErrorText->Text(), "");
  EXPECT_EQ(Rows().size(), 3u);
}

// An empty catalogue counts as a finished download: the list becomes ready with no cards, and the
// download is still reported to the server once.
TEST_F(CatalogueSyncTest, AnEmptyCatalogueStillLiftsTheLoadingScreen) {
  server_.SetCatalogue("No Data");
  Visit(0);
  EXPECT_TRUE(Cards().empty());
  // The list lifts the loading screen before the download status has reached the server.
  EXPECT_TRUE(RunUntil([this] { return !server_.RequestsTo(std::string(endpoints::kUpdateCompUI)).empty(); }))
      << LogText();
  EXPECT_EQ(server_.RequestsTo(std::string(endpoints::kUpdateCompUI)).size(), 1u);
}

// Builds its own harness, because the fixture above would start a server. The address points to a
// loopback port that nothing listens on, so the connection fails.
TEST(CatalogueSyncOffline, WithoutNetworkTheMenuStaysUnderItsLoadingScreen) {
  AppHarness menu;
  menu.UseLoopbackServer("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()));
  menu.LogIn("7", "Ann", "ann@example.com", "token-7");
  menu.App().LoadScreen(app::screens::MainMenu);
  ASSERT_TRUE(menu.RunUntil([&] { return menu.LogContains("Couldn't connect") || menu.LogContains("connect"); }))
      << menu.LogText();
  // Thirty more frames after the failure, so that a sync that went on regardless would have time
  // to show up in the flag or the log.
  menu.RunFrames(30);
  EXPECT_FALSE(LoadingScreen(menu.App())->IsOpenCompReady);
  EXPECT_FALSE(menu.LogHas("Starting Content Search"));
  EXPECT_TRUE(fs::exists(menu.DataDirectory() / app::competitions::kDatabaseFileName))
      << "the database is made before the check";
}

}  // namespace
}  // namespace brisk::test
