// The catalogue scripts: GetComps, CheckNewContent, UpdateCompUI and GetNewCompName.

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "server/domain/Catalogue.h"
#include "server/domain/EndDate.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using protocol::GetDataValue;

// Asks the catalogue scripts over HTTP and checks their tagged text replies: the listing of open
// competitions, the new-content flag of a session, and the picture name of one competition.
// Changes reach the catalogue through this server's own commands, through the clock and through a
// separate process, and the listing has to follow each of them although network threads keep a
// copy. For the flag, Check reads it and Take marks the content as taken, after which Check
// reports nothing new until the catalogue changes again.
class CatalogueScriptsTest : public ServerTest {
 protected:
  // The token is passed separately from the player, so a test can combine one player's details
  // with another's token.
  protocol::UrlForm PlayerForm(const TestPlayer& player, const std::string& token) {
    return Form({{fields::kId, player.id}, {fields::kEmail, player.email}, {fields::kName, player.name},
                 {fields::kToken, token}});
  }
  std::string Check(const TestPlayer& player) { return Reply(paths::kCheckNewContent, PlayerForm(player, player.token)); }
  std::string Take(const TestPlayer& player) { return Reply(paths::kUpdateCompUI, PlayerForm(player, player.token)); }
};

TEST_P(CatalogueScriptsTest, GetCompsListsOpenCompetitionsOldestFirstWithNineTags) {
  EXPECT_EQ(Client().Get(paths::kGetComps).body, "No Data");
  const auto first = AddCompetition("First", 3600, "2");
  // Its end date is already 60 seconds past when it is added, so it must never appear among the
  // two records expected below.
  AddCompetition("Ended", -60);
  const auto second = AddCompetition("Second", 86400);

  const auto reply = Client().Get(paths::kGetComps).body;
  const auto records = protocol::SplitRecords(reply);
  ASSERT_EQ(records.size(), 2u) << reply;
  // The semicolon ends every record, including the last, and does not merely separate them.
  EXPECT_EQ(reply.back(), ';');
  EXPECT_TRUE(records[0].starts_with("ID:" + first + "|CompName:First|CompEndDate:")) << records[0];
  EXPECT_EQ(GetDataValue(records[1], "ID:"), second);
  const std::string record(records[0]);
  EXPECT_EQ(GetDataValue(record, "TicketAmount:"), "2");
  EXPECT_EQ(GetDataValue(record, "CompDescription:"), "First description");
  EXPECT_EQ(GetDataValue(record, "CompQuestion:"), "Is this a test?");
  EXPECT_EQ(GetDataValue(record, "CompAnswer:"), "Yes");
  EXPECT_EQ(GetDataValue(record, "CompRules:"), "Rules of First");
  EXPECT_TRUE(GetDataValue(record, "UILocation:").ends_with(".png"));
  // Comparing lengths with the pattern (19 characters) catches a date whose parts are not padded
  // with zeros.
  EXPECT_EQ(GetDataValue(record, "CompEndDate:").size(), std::string("YYYY-MM-DD-hh-mm-ss").size());
  // Nine pairs in the order the app reads them.
  const char* order[] = {"ID:", "|CompName:", "|CompEndDate:", "|TicketAmount:", "|CompDescription:",
                         "|CompQuestion:", "|CompAnswer:", "|CompRules:", "|UILocation:"};
  // Each search begins where the previous tag was found, so a tag that comes too early in the
  // record is not found and the test fails.
  std::size_t at = 0;
  for (const char* tag : order) {
    const auto found = record.find(tag, at);
    ASSERT_NE(found, std::string::npos) << tag;
    at = found;
  }
}

// The listing is kept between requests: it must still change the moment a competition ends or the
// operator changes the catalogue through another store on the database.
TEST_P(CatalogueScriptsTest, GetCompsFollowsTheClockAndEveryChangeOfTheCatalogue) {
  const auto ids = [&] {
    std::vector<std::string> listed;
    const auto reply = Client().Get(paths::kGetComps).body;
    for (const auto record : protocol::SplitRecords(reply)) {
      listed.push_back(GetDataValue(record, "ID:"));
    }
    return listed;
  };
  const auto soon = AddCompetition("Soon", 60);
  const auto later = AddCompetition("Later", 86400);
  EXPECT_EQ(ids(), (std::vector<std::string>{soon, later}));
  // The repeated request gives a kept listing the chance to answer, and it must be the same.
  EXPECT_EQ(ids(), (std::vector<std::string>{soon, later}));

  // Nothing is written here. Only the passing of Soon's end at 60 seconds can remove it from the
  // listing.
  AdvanceClock(61);
  EXPECT_EQ(ids(), (std::vector<std::string>{later}));

  // Later is the only open competition now, so reading the tag from the whole reply gives its
  // picture.
  const auto before = Client().Get(paths::kGetComps).body;
  ASSERT_TRUE(Admin().SetPicture(std::stoll(later), PictureFile("new.png")).Ok());
  const auto after = Client().Get(paths::kGetComps).body;
  EXPECT_NE(GetDataValue(after, "UILocation:"), GetDataValue(before, "UILocation:"));

  const auto added = AddCompetition("Added", 3600);
  // Added ends in an hour and Later in a day, yet Later stays first: the order follows adding, not
  // ending.
  EXPECT_EQ(ids(), (std::vector<std::string>{later, added}));
}

// Each network thread answers the listing it kept; fresh connections take the threads in turn,
// so twice as many requests as threads reach every one of them.
TEST_P(CatalogueScriptsTest, EveryNetworkThreadAnswersAChangeOfThisServerAtOnce) {
  // Stops at the first reply that lacks the name, so one thread with an old listing is enough to
  // fail. The bar after the name makes it match a whole value.
  const auto everyThreadLists = [&](const std::string& name) {
    for (unsigned request = 0; request < 2 * config_.networkThreads; ++request) {
      if (Client().Get(paths::kGetComps).body.find("CompName:" + name + "|") == std::string::npos) return false;
    }
    return true;
  };
  const auto first = AddCompetition("First", 3600);
  // Besides checking, this makes each thread keep a listing with only First in it, so the next
  // round proves that those copies are replaced.
  EXPECT_TRUE(everyThreadLists("First"));
  AddCompetition("Second", 3600);
  EXPECT_TRUE(everyThreadLists("Second"));

  // First is the oldest competition, so the first picture in the reply is the one that SetPicture
  // changes next.
  const auto before = GetDataValue(Client().Get(paths::kGetComps).body, "UILocation:");
  ASSERT_TRUE(Admin().SetPicture(std::stoll(first), PictureFile("new.png")).Ok());
  for (unsigned request = 0; request < 2 * config_.networkThreads; ++request) {
    EXPECT_NE(GetDataValue(Client().Get(paths::kGetComps).body, "UILocation:"), before) << "request " << request;
  }
}

// Another server on the same database moves no stamp of this process: its change shows once the
// threads read the catalogue version again, within the recheck interval.
TEST_P(CatalogueScriptsTest, AChangeByAnotherProcessShowsOnEveryThread) {
  AddCompetition("First", 3600);
  EXPECT_NE(Client().Get(paths::kGetComps).body.find("CompName:First|"), std::string::npos);
  // Paths stand in single quotes for the shell, while the end date holds only digits and hyphens
  // and needs none. Normal output is thrown away, but errors still reach the test log.
  const std::string command = std::string("'") + BRISK_SERVER_BINARY + "' admin add-competition --db '" +
                              config_.database + "' --pictures '" + config_.picturesDir.string() +
                              "' --name Elsewhere --end-date " + EndDateAfter(Now(), 3600) +
                              " --tickets 1 --description D --question Q --answer Yes --rules R --picture '" +
                              PictureFile().string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  // A watchdog far above the interval, so that a loaded machine cannot fail the test.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Counts replies in a row that show the competition. One old reply sets the count back to 0,
  // because an earlier success may have come from a thread that had already rechecked. With 4
  // threads, for example, 8 successive good replies are needed.
  unsigned listing = 0;
  while (listing < 2 * config_.networkThreads && std::chrono::steady_clock::now() < giveUp) {
    const bool shows = Client().Get(paths::kGetComps).body.find("CompName:Elsewhere|") != std::string::npos;
    listing = shows ? listing + 1 : 0;
    if (!shows) std::this_thread::sleep_for(kVersionRecheck / 10);
  }
  // Falls short only when the time limit ended the loop first.
  EXPECT_EQ(listing, 2 * config_.networkThreads) << "not every thread lists the other process's competition";
}

TEST_P(CatalogueScriptsTest, NewContentFollowsAddedCompetitionsAndChangedPictures) {
  const auto ann = SignUp("Ann", "ann@example.com");
  // An account made while the catalogue is empty has nothing to take. The tag is always
  // "NoNewContent:", and its value says which of the two cases holds, so the later checks read the
  // value.
  EXPECT_EQ(Check(ann), "NoNewContent:NoNewContent|Coins:10|Tickets:1");
  const auto id = AddCompetition("Prize", 3600);
  EXPECT_EQ(GetDataValue(Check(ann), "NoNewContent:"), "NewContent");
  EXPECT_EQ(Take(ann), "Record updated successfully");
  EXPECT_EQ(GetDataValue(Check(ann), "NoNewContent:"), "NoNewContent");

  const auto before = GetDataValue(Reply(paths::kGetNewCompName, Form({{fields::kId, id}, {fields::kName, "Prize"}})),
                                   "UILocation:");
  // Changing a picture counts as new content even though no competition was added.
  ASSERT_TRUE(Admin().SetPicture(std::stoll(id), PictureFile("other.png")).Ok());
  EXPECT_EQ(GetDataValue(Check(ann), "NoNewContent:"), "NewContent");
  const auto after = GetDataValue(Reply(paths::kGetNewCompName, Form({{fields::kId, id}, {fields::kName, "Prize"}})),
                                  "UILocation:");
  EXPECT_NE(before, after);
  // The new name must also be served, not just announced.
  EXPECT_EQ(Client().Get(std::string(paths::kPicturesPrefix) + after).status, 200u);
}

TEST_P(CatalogueScriptsTest, EachSessionTakesNewContentForItself) {
  const auto ann = SignUp("Ann", "ann@example.com");
  AddCompetition("Prize", 3600);
  // Copies Ann's account details and replaces only the token, which makes a second session of the
  // same account.
  TestPlayer secondPhone = ann;
  secondPhone.token = GetDataValue(Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email},
                                                                     {fields::kPassword, ann.password}})),
                                   "Token:");
  // With an empty token the later replies would be session errors and say nothing about content.
  ASSERT_FALSE(secondPhone.token.empty());

  EXPECT_EQ(Take(ann), "Record updated successfully");
  EXPECT_EQ(GetDataValue(Check(ann), "NoNewContent:"), "NoNewContent");
  // This session began after the competition was added and still sees it as new: signing in takes
  // nothing.
  EXPECT_EQ(GetDataValue(Check(secondPhone), "NoNewContent:"), "NewContent") << "the first phone took it, not this one";
  EXPECT_EQ(Take(secondPhone), "Record updated successfully");
  EXPECT_EQ(GetDataValue(Check(secondPhone), "NoNewContent:"), "NoNewContent");
}

TEST_P(CatalogueScriptsTest, GetNewCompNameAnswersErrorForUnknownIds) {
  const auto id = AddCompetition("Prize", 3600);
  // Covers an id that no competition has, zero, a negative, text, an empty value, a number
  // followed by more text, and 40 digits, which overflow a 64-bit integer. Each must give the
  // plain error reply.
  for (const std::string& bad : std::vector<std::string>{"999", "0", "-1", "abc", "", "1 OR 1=1", std::string(40, '9')}) {
    const test::TableCase row(bad);
    EXPECT_EQ(Reply(paths::kGetNewCompName, Form({{fields::kId, bad}, {fields::kName, "Prize"}})), "Error");
  }
  // The id alone is enough. The name field can be left out.
  EXPECT_TRUE(Reply(paths::kGetNewCompName, Form({{fields::kId, id}})).starts_with("UILocation:"));
}

TEST_P(CatalogueScriptsTest, PlayerScriptsRefuseOtherSessions) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  struct Case {
    const char* what;
    protocol::UrlForm form;
  };
  // Each row starts from Ann's session and spoils or omits part of it. The token must belong to
  // the id and the e-mail sent with it: Ben's token is real but does not open Ann's account.
  const Case cases[] = {
      {"another player's token", PlayerForm(ann, ben.token)},
      {"no token", Form({{fields::kId, ann.id}, {fields::kEmail, ann.email}, {fields::kName, "Ann"}})},
      {"empty token", PlayerForm(ann, "")},
      {"made-up token", PlayerForm(ann, std::string(43, 'x'))},
      {"right token, other e-mail", Form({{fields::kId, ann.id}, {fields::kEmail, ben.email}, {fields::kToken, ann.token}})},
      {"right token, no id", Form({{fields::kEmail, ann.email}, {fields::kToken, ann.token}})},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    // The reply is the same for every row, so it does not tell which part was wrong.
    EXPECT_EQ(Reply(paths::kCheckNewContent, c.form), "Error: session");
    EXPECT_EQ(Reply(paths::kUpdateCompUI, c.form), "Error: session");
  }
}

BRISK_ON_EVERY_STORE(CatalogueScriptsTest);

}  // namespace
}  // namespace brisk::server::testing
