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

// Adds nothing to ServerTest. GoogleTest groups tests by their fixture class, so a class of its
// own gives these tests a suite that can be run on every store by itself.
class RestartTest : public ServerTest {};

TEST_P(RestartTest, EverythingSurvivesARestart) {
  const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
  const auto ben = SignUp("Ben", "ben@example.com", "ben pass");
  const auto competition = AddCompetition("Prize", 3600);
  ASSERT_TRUE(Admin().AddComingSoon("Tablet", "8").Ok());
  // Ann's totals are set directly and nothing spends from them afterwards, while Ben's come from
  // the entry and the vote below. The restart is thus checked against both kinds of change.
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

  // The database stays in place while the server goes away, so whatever the checks below find has
  // to have been read back from the store.
  StopServer();
  StartServer();

  const auto annRecord = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, ann.email}}));
  EXPECT_EQ(GetDataValue(annRecord, "UserID:"), ann.id);
  EXPECT_EQ(GetDataValue(annRecord, "Tickets:"), "4");
  EXPECT_EQ(GetDataValue(annRecord, "Coins:"), "33");
  // A new account holds 1 ticket and 10 coins, as the next test shows, so after one entry and one
  // vote Ben has 0 and 9.
  const auto benRecord = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, ben.email}}));
  EXPECT_EQ(GetDataValue(benRecord, "Tickets:") + "/" + GetDataValue(benRecord, "Coins:"), "0/9")
      << "the entry took his ticket, the vote its coin";
  // Only a sign-in with the right password yields a token, so a token that is not empty shows that
  // the password outlived the restart too.
  EXPECT_NE(GetDataValue(Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ben.email},
                                                           {fields::kPassword, "ben pass"}})),
                         "Token:"),
            "");
  // The token is the one Ann was given before the restart. The answer is the value after the
  // colon: NewContent here, where a competition was added after she signed up, and NoNewContent in
  // the next test, where none was.
  EXPECT_EQ(Reply(paths::kCheckNewContent, Form({{fields::kId, ann.id}, {fields::kEmail, ann.email},
                                                 {fields::kName, "Ann"}, {fields::kToken, ann.token}})),
            "NoNewContent:NewContent|Coins:33|Tickets:4")
      << "the old session still works";
  // Tablet was listed with 8 votes and Ben's made it 9.
  EXPECT_EQ(Reply(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, "Tablet"}})), "VoteTotal:9");
  auto list = Admin().ListCompetitions();
  ASSERT_TRUE(list.Ok());
  // The fragment spans several tab-separated columns at once, so changing their order or adding
  // one between them breaks this check even when the data survived.
  EXPECT_NE(list->find("\topen\t1\t-\tPrize"), std::string::npos) << *list;
}

// Schemas that older servers left: the push outbox numbered 2 with neither the failed-password
// tables nor the sessions' last use; the limiter and the sessions' last use at 3 without the
// outbox; the house ads at 4; the ledger without its reasons and request ids at 5; everything but
// the device keys at 6; the sessions without the catalogue version each took at 7 (they start
// from their player's); the draws without their time at 8; the draws without their record at 9;
// everything but the console's operators and the overview's indexes at 10; the push outbox without
// ended sessions at 11; everything but the password reset codes at 12; the notifications without
// the competition they name at 13. Each migrates on start,
// and sessions, password checks (with their device keys) and notifications all work after.
TEST_P(RestartTest, AnOlderSchemaIsBroughtUpToDate) {
  const bool sqlite = database_->Kind() == StoreKind::Sqlite;
  const std::string setVersion = sqlite ? "PRAGMA user_version = " : "UPDATE schema_version SET version = ";
  // From here each string starts with the one before it and undoes one more step, newest first.
  // Rewinding to version 12, for instance, drops the ledger's detail, the outbox's competition and
  // then the reset codes. A newer schema step has to be undone at the head of this chain, or every
  // older case would keep a trace of it.
  const std::string beforeTheLedgerDetail = "ALTER TABLE wallet_ledger DROP COLUMN detail; ";
  const std::string beforeTheNotificationsCompetition =
      beforeTheLedgerDetail + "ALTER TABLE push_outbox DROP COLUMN competition_id; ";
  const std::string beforeTheResetCodes = beforeTheNotificationsCompetition + "DROP TABLE password_reset_codes; ";
  const std::string beforeTheSessionEnds =
      beforeTheResetCodes +
      "ALTER TABLE push_outbox DROP COLUMN ends_sessions; ALTER TABLE push_outbox DROP COLUMN session_hash; ";
  // SQLite has no stored functions, so the last statement is added for the other store only. It
  // follows the drop of operator_log, so that whatever on that table used the function is already
  // gone.
  const std::string beforeTheOperators =
      beforeTheSessionEnds +
      "DROP TABLE operator_log; DROP TABLE operator_failures; DROP TABLE operator_check_addresses; "
      "DROP TABLE operator_sessions; DROP TABLE operators; DROP INDEX players_created; "
      "DROP INDEX entries_entered; DROP INDEX wallet_ledger_changed; DROP INDEX ad_views_viewed; " +
      (sqlite ? "" : "DROP FUNCTION operator_log_refuse_change(); ");
  const std::string beforeTheCheckableDraw =
      beforeTheOperators + "DROP TABLE draw_keys; ALTER TABLE competitions DROP COLUMN draw_seed; "
      "ALTER TABLE competitions DROP COLUMN draw_commitment; ALTER TABLE competitions DROP COLUMN entry_list_hash; "
      "ALTER TABLE competitions DROP COLUMN winning_line; ";
  // The index is dropped ahead of the column because SQLite refuses to drop a column that an index
  // still uses.
  const std::string beforeTheDrawsTime =
      beforeTheCheckableDraw + "DROP INDEX competitions_undrawn; ALTER TABLE competitions DROP COLUMN drawn_at; ";
  const std::string beforeTheSessionsCatalogue = beforeTheDrawsTime + "ALTER TABLE sessions DROP COLUMN catalogue_taken; ";
  const std::string beforeTheDeviceKeys = beforeTheSessionsCatalogue + "DROP TABLE device_keys; ";
  const std::string beforeTheLedgersReasons =
      beforeTheDeviceKeys +
      "DROP TABLE request_answers; DROP TABLE ad_view_grants; DROP TABLE coin_drops; DROP TABLE step_claims; "
      "ALTER TABLE wallet_ledger DROP COLUMN reason; ALTER TABLE wallet_ledger DROP COLUMN request_id; ";
  // Each rewind ends by writing its version number. Versions 2 and 3 are not steps of one line:
  // the first has the outbox but no password limiter, the second the limiter but no outbox, so
  // each drops what the other keeps. In the version 3 case the shared chain still alters
  // push_outbox, which works because the table itself is dropped only after that.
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
      {"the ledger's reasons without the device keys as version 6", beforeTheDeviceKeys + setVersion + "6"},
      {"the sessions without the catalogue they took as version 7", beforeTheSessionsCatalogue + setVersion + "7"},
      {"the draws without their time as version 8", beforeTheDrawsTime + setVersion + "8"},
      {"the draws without their record as version 9", beforeTheCheckableDraw + setVersion + "9"},
      {"the checkable draw without the console's operators as version 10", beforeTheOperators + setVersion + "10"},
      {"the push outbox without ended sessions as version 11", beforeTheSessionEnds + setVersion + "11"},
      {"the console without the password reset codes as version 12", beforeTheResetCodes + setVersion + "12"},
      {"the notifications without the competition they name as version 13",
       beforeTheNotificationsCompetition + setVersion + "13"},
      {"the ledger without its rows' detail as version 14", beforeTheLedgerDetail + setVersion + "14"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    // GoogleTest calls SetUp once for the whole test, so each row first takes down what it was
    // given and builds a fresh fixture. Without this a row would start from the previous row's
    // database, where Ann already has an account. The last row's fixture is left for GoogleTest to
    // take down.
    TearDown();
    SetUp();
    const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
    // Ann signs up under the current schema, so the rewound database holds a real account and
    // session for the migration to carry over. The server must be stopped while tables are dropped
    // beneath it, and it is the start afterwards that migrates.
    StopServer();
    ASSERT_TRUE(database_->ExecuteDirectly(c.rewind).Ok());
    StartServer();

    // 10 coins and 1 ticket are what the new account began with, so the player's row came through
    // the migration unchanged along with the session.
    EXPECT_EQ(Reply(paths::kCheckNewContent, Form({{fields::kId, ann.id}, {fields::kEmail, ann.email},
                                                   {fields::kName, "Ann"}, {fields::kToken, ann.token}})),
              "NoNewContent:NoNewContent|Coins:10|Tickets:1")
        << "the session still works";
    // A wrong password comes first so that a failure is handled on the migrated database, where
    // the version 2 case had lost the failed-password tables. One failure must not keep the right
    // password out on the next try.
    EXPECT_EQ(Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, "wrong"}})),
              "Error");
    const auto signedIn =
        Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, "ann pass"}}));
    EXPECT_NE(GetDataValue(signedIn, "Token:"), "");
    // The device_keys table is missing in every case up to version 6, so a key in the answer shows
    // that it was made again.
    EXPECT_NE(GetDataValue(signedIn, "DeviceKey:"), "");
    // These three calls use tables and columns that the rewinds removed: the outbox, the creatives
    // and the ad views. A migration that raised the number without restoring them would fail here.
    EXPECT_TRUE(Admin().SendNotification({"Hello", "A new prize", std::nullopt}).Ok());
    EXPECT_TRUE(Admin().AddAdCreative({"Banner_Android", "Banner", PictureFile(), "", ""}).Ok());
    EXPECT_TRUE(Admin().AdViews().Ok());
    // Comes last because it ends the session that the first check of the row relies on.
    EXPECT_EQ(Reply(paths::kLogout, Form({{fields::kToken, ann.token}})), "Logged out");
  }
}

// Tests written with TEST_P run only for the parameters that an instantiation supplies, so the
// suite needs this line to run at all.
BRISK_ON_EVERY_STORE(RestartTest);

}  // namespace
}  // namespace brisk::server::testing
