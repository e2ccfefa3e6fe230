// A restart on the same database keeps every account, session, total, entry and vote, and brings
// a database of an older schema up to date.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "support/TableCase.h"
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
  SetWallet(ann, 4, 33);
  ASSERT_EQ(protocol::MoneyReply::Read(Reply(paths::kEnterComp, MoneyForm(ben, {{fields::kUserName, "Ben"},
                                                                               {fields::kCompName, "Prize"},
                                                                               {fields::kCompID, competition},
                                                                               {fields::kAnswer, "True"}})))
                .text,
            "Entry recorded");
  ASSERT_EQ(protocol::MoneyReply::Read(Reply(paths::kUpdateComingSoonComps, Form({{fields::kComingSoonName, "Tablet"},
                                                                                 {fields::kVoteTotal, "9"},
                                                                                 {fields::kRequestId, NewTestRequestId()},
                                                                                 {fields::kToken, ben.token}})))
                .text,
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

// Schemas that older servers left: the push outbox numbered 2 with neither the failed-password
// tables nor the sessions' last use; the limiter and the sessions' last use at 3 without the
// outbox; the house ads at 4; the ledger without its reasons and request ids at 5; the wallet without
// the console's operators and the overview's indexes at 6. Each migrates
// on start, and sessions, password checks and notifications all work after.
TEST_P(RestartTest, AnOlderSchemaIsBroughtUpToDate) {
  const bool sqlite = database_->Kind() == StoreKind::Sqlite;
  const std::string setVersion = sqlite ? "PRAGMA user_version = " : "UPDATE schema_version SET version = ";
  const std::string beforeTheOperators =
      std::string("DROP TABLE operator_log; DROP TABLE operator_failures; DROP TABLE operator_check_addresses; "
                  "DROP TABLE operator_sessions; DROP TABLE operators; DROP INDEX players_created; "
                  "DROP INDEX entries_entered; DROP INDEX wallet_ledger_changed; DROP INDEX ad_views_viewed; ") +
      (sqlite ? "" : "DROP FUNCTION operator_log_refuse_change(); ");
  const std::string beforeTheLedgersReasons = beforeTheOperators +
      "DROP TABLE request_answers; DROP TABLE ad_view_grants; DROP TABLE coin_drops; DROP TABLE step_claims; "
      "ALTER TABLE wallet_ledger DROP COLUMN reason; ALTER TABLE wallet_ledger DROP COLUMN request_id; ";
  const struct {
    const char* what;
    std::string rewind;
  } cases[] = {
      {"the push outbox as version 2",
       beforeTheLedgersReasons + "DROP TABLE ad_views; DROP TABLE ad_creatives; "
       "DROP TABLE password_failures; DROP TABLE password_check_addresses; DROP INDEX sessions_player; "
       "ALTER TABLE sessions DROP COLUMN last_used_at; " + setVersion + "2"},
      {"the limiter and the sessions' last use as version 3",
       beforeTheLedgersReasons + "DROP TABLE ad_views; DROP TABLE ad_creatives; DROP TABLE push_outbox; " + setVersion +
           "3"},
      {"the house ads as version 4",
       beforeTheLedgersReasons + "DROP TABLE ad_views; DROP TABLE ad_creatives; " + setVersion + "4"},
      {"the ledger without reasons as version 5",
       beforeTheLedgersReasons + "ALTER TABLE ad_creatives DROP COLUMN watch_seconds; " + setVersion + "5"},
      {"the wallet without the console's operators as version 6", beforeTheOperators + setVersion + "6"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    TearDown();
    SetUp();
    const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
    StopServer();
    ASSERT_TRUE(database_->ExecuteDirectly(c.rewind).Ok());
    StartServer();

    EXPECT_EQ(Reply(paths::kCheckNewContent, Form({{fields::kId, ann.id}, {fields::kEmail, ann.email},
                                                   {fields::kName, "Ann"}, {fields::kToken, ann.token}})),
              "NoNewContent:NoNewContent|Coins:10|Tickets:1")
        << "the session still works";
    EXPECT_EQ(Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, "wrong"}})),
              "Error");
    EXPECT_NE(GetDataValue(Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email},
                                                             {fields::kPassword, "ann pass"}})),
                           "Token:"),
              "");
    EXPECT_TRUE(Admin().SendNotification({"Hello", "A new prize", std::nullopt}).Ok());
    EXPECT_TRUE(Admin().AddAdCreative({"Banner_Android", "Banner", PictureFile(), "", ""}).Ok());
    EXPECT_TRUE(Admin().AdViews().Ok());
    EXPECT_EQ(Reply(paths::kLogout, Form({{fields::kToken, ann.token}})), "Logged out");
  }
}

BRISK_ON_EVERY_STORE(RestartTest);

}  // namespace
}  // namespace brisk::server::testing
