// EnterComp records entries in open competitions only; GetWinnerForEndComps shows drawn winners.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

class EntriesAndWinnersTest : public ServerTest {
 protected:
  std::string Enter(const TestPlayer& player, const std::string& competition, const std::string& token) {
    return Reply(paths::kEnterComp, Form({{fields::kUserID, player.id},
                                          {fields::kUserName, player.name},
                                          {fields::kUserEmail, player.email},
                                          {fields::kCompName, "Prize"},
                                          {fields::kCompID, competition},
                                          {fields::kToken, token}}));
  }
  std::int64_t EntryCount(const std::string& competition) {
    auto list = Admin().ListCompetitions();
    EXPECT_TRUE(list.Ok());
    // "<id>\t<ends>\t<state>\t<entries>\t..."
    const auto line = list->find("\n" + competition + "\t");
    EXPECT_NE(line, std::string::npos) << *list;
    std::size_t at = line + 1;
    for (int tab = 0; tab < 3; ++tab) at = list->find('\t', at) + 1;
    return std::stoll(list->substr(at));
  }
  std::string Winner(const std::string& competition) {
    return Reply(paths::kGetWinnerForEndComps, Form({{fields::kId, competition}, {fields::kWinnerCompName, "Prize"}}));
  }
};

TEST_P(EntriesAndWinnersTest, EntriesAreRecordedOnlyForOpenCompetitionsAndOwnSessions) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  const auto open = AddCompetition("Open", 3600);
  const auto closed = AddCompetition("Closed", -1);
  struct Case {
    const char* what;
    std::string competition, token, reply;
  };
  const Case cases[] = {
      {"open", open, ann.token, "Entry recorded"},
      {"open again", open, ann.token, "Entry recorded"},
      {"closed", closed, ann.token, "Error"},
      {"unknown", "4242", ann.token, "Error"},
      {"not a number", "1; DROP TABLE entries", ann.token, "Error"},
      {"another player's token", open, ben.token, "Error: session"},
      {"no token", open, "", "Error: session"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    EXPECT_EQ(Enter(ann, c.competition, c.token), c.reply);
  }
  EXPECT_EQ(EntryCount(open), 2);
  EXPECT_EQ(EntryCount(closed), 0);
  EXPECT_EQ(Reply(paths::kEnterComp, Form({{fields::kUserID, ann.id}, {fields::kUserEmail, ann.email},
                                           {fields::kCompID, open}, {fields::kToken, ann.token}})),
            "Error")
      << "missing name field";
  EXPECT_EQ(EntryCount(open), 2);
}

TEST_P(EntriesAndWinnersTest, WinnerIsNoDataUntilDrawnThenAHandleWithoutEmailOrSurname) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto id = AddCompetition("Soon over", 60);
  EXPECT_EQ(Enter(ann, id, ann.token), "Entry recorded");
  EXPECT_EQ(Winner(id), "No Data");
  EXPECT_EQ(Winner("999"), "No Data");
  EXPECT_FALSE(Admin().DrawWinner(std::stoll(id)).Ok()) << "not ended yet";
  AdvanceClock(61);
  ASSERT_TRUE(Admin().DrawWinner(std::stoll(id)).Ok());
  const auto reply = Winner(id);
  const auto handle = protocol::GetDataValue(reply, "Winner:");
  EXPECT_TRUE(reply.starts_with("Winner:Ann")) << reply;
  EXPECT_EQ(handle.find("Tester"), std::string::npos);
  EXPECT_EQ(handle.find('@'), std::string::npos);
  EXPECT_EQ(Enter(ann, id, ann.token), "Error") << "ended";
}

BRISK_ON_EVERY_STORE(EntriesAndWinnersTest);

}  // namespace
}  // namespace brisk::server::testing
