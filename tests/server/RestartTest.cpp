// A restart on the same database keeps every account, session, total, entry and vote.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using protocol::GetDataValue;

class RestartTest : public ServerTest {};

TEST_P(RestartTest, EverythingSurvivesARestart) {
  const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
  const auto ben = SignUp("Ben", "ben@example.com", "ben pass");
  const auto competition = AddCompetition("Prize", 3600);
  ASSERT_TRUE(Admin().AddComingSoon("Tablet", "8").Ok());
  ASSERT_EQ(Reply(paths::kUpdateCurrency, Form({{fields::kUserID, ann.id}, {fields::kUserEmail, ann.email},
                                                {fields::kTickets, "4"}, {fields::kCoins, "33"},
                                                {fields::kToken, ann.token}})),
            "Record updated successfully");
  ASSERT_EQ(Reply(paths::kEnterComp, Form({{fields::kUserID, ben.id}, {fields::kUserName, "Ben"},
                                           {fields::kUserEmail, ben.email}, {fields::kCompName, "Prize"},
                                           {fields::kCompID, competition}, {fields::kAnswer, "True"},
                                           {fields::kToken, ben.token}})),
            "Entry recorded");
  ASSERT_EQ(Reply(paths::kUpdateComingSoonComps, Form({{fields::kComingSoonName, "Tablet"},
                                                       {fields::kVoteTotal, "9"}, {fields::kToken, ben.token}})),
            "Record updated successfully");

  StopServer();
  StartServer();

  const auto annRecord = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, ann.email}}));
  EXPECT_EQ(GetDataValue(annRecord, "UserID:"), ann.id);
  EXPECT_EQ(GetDataValue(annRecord, "Tickets:"), "4");
  EXPECT_EQ(GetDataValue(annRecord, "Coins:"), "33");
  const auto benRecord = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, ben.email}}));
  EXPECT_EQ(GetDataValue(benRecord, "Tickets:") + "/" + GetDataValue(benRecord, "Coins:"), "0/9")
      << "the entry took his ticket, the vote its coin";
  EXPECT_NE(GetDataValue(Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ben.email},
                                                           {fields::kPassword, "ben pass"}})),
                         "Token:"),
            "");
  EXPECT_EQ(Reply(paths::kCheckNewContent, Form({{fields::kId, ann.id}, {fields::kEmail, ann.email},
                                                 {fields::kName, "Ann"}, {fields::kToken, ann.token}})),
            "NoNewContent:NewContent|Coins:33|Tickets:4")
      << "the old session still works";
  EXPECT_EQ(Reply(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, "Tablet"}})), "VoteTotal:9");
  auto list = Admin().ListCompetitions();
  ASSERT_TRUE(list.Ok());
  EXPECT_NE(list->find("\topen\t1\t-\tPrize"), std::string::npos) << *list;
}

BRISK_ON_EVERY_STORE(RestartTest);

}  // namespace
}  // namespace brisk::server::testing
