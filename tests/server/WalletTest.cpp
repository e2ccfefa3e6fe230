// UpdateCurrency stores both totals for the session's own player, refuses everything else with
// empty text, and writes every stored change to the ledger.

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TaggedReply.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

class WalletTest : public ServerTest {
 protected:
  // The token is passed apart from the player, so that a test can send one player's id and email
  // with another player's token.
  HttpAnswer Update(const TestPlayer& player, const std::string& tickets, const std::string& coins,
                    const std::string& token) {
    return Post(paths::kUpdateCurrency, Form({{fields::kUserID, player.id},
                                              {fields::kUserEmail, player.email},
                                              {fields::kTickets, tickets},
                                              {fields::kCoins, coins},
                                              {fields::kToken, token}}));
  }
  // Reads the stored totals back through the login reply, as "tickets/coins", for example "3/25".
  // This shows what was kept, not merely what the update answered.
  std::string Totals(const TestPlayer& player) {
    const auto record = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, player.email}}));
    return protocol::GetDataValue(record, "Tickets:") + "/" + protocol::GetDataValue(record, "Coins:");
  }
};

TEST_P(WalletTest, StoresValidTotalsAndRefusesTheRest) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  struct Case {
    const char* what;
    std::string tickets, coins, token;
    bool stored;
    const char* totalsAfter;
  };
  // The rows run in order on Ann's record. Once "largest" has stored 2147483647 in both totals,
  // each later row must leave them there. Most of the refused rows pair bad tickets with valid
  // coins of 5, so storing just the valid half would show up as a changed total. "007" is stored
  // as the number 7.
  const Case cases[] = {
      {"valid", "3", "25", ann.token, true, "3/25"},
      {"zeros", "0", "0", ann.token, true, "0/0"},
      {"leading zeros", "007", "0", ann.token, true, "7/0"},
      {"largest", "2147483647", "2147483647", ann.token, true, "2147483647/2147483647"},
      {"too large", "2147483648", "1", ann.token, false, "2147483647/2147483647"},
      {"negative", "-1", "5", ann.token, false, "2147483647/2147483647"},
      {"not a number", "five", "5", ann.token, false, "2147483647/2147483647"},
      {"decimal point", "1.5", "5", ann.token, false, "2147483647/2147483647"},
      {"spaces", " 1", "5", ann.token, false, "2147483647/2147483647"},
      {"sql text", "1; UPDATE players SET coins=9", "5", ann.token, false, "2147483647/2147483647"},
      {"empty", "", "5", ann.token, false, "2147483647/2147483647"},
      {"another player's token", "1", "1", ben.token, false, "2147483647/2147483647"},
      {"no token", "1", "1", "", false, "2147483647/2147483647"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    const auto answer = Update(ann, c.tickets, c.coins, c.token);
    // A refusal also has status 200, so the empty body is the only sign of it.
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.body, c.stored ? "Record updated successfully" : "");
    EXPECT_EQ(Totals(ann), c.totalsAfter);
  }
  // Ben keeps the 1 ticket and 10 coins of his sign-up: using his token on Ann's record must not
  // change his own totals either.
  EXPECT_EQ(Totals(ben), "1/10");
}

TEST_P(WalletTest, EveryStoredChangeIsInTheLedger) {
  const auto ann = SignUp("Ann", "ann@example.com");
  ASSERT_EQ(Update(ann, "1", "15", ann.token).body, "Record updated successfully");
  // This refused update sits between two stored ones and must leave no row, so the next row starts
  // from 15 coins.
  ASSERT_EQ(Update(ann, "x", "15", ann.token).body, "");
  ASSERT_EQ(Update(ann, "0", "14", ann.token).body, "Record updated successfully");
  auto ledger = Admin().PlayerLedger(std::stoll(ann.id));
  ASSERT_TRUE(ledger.Ok()) << ledger.ErrorText();
  const auto& text = *ledger;
  const auto signUp = text.find("SignUp.php\t0 -> 1\t0 -> 10");
  const auto first = text.find("UpdateCurrency.php\t1 -> 1\t10 -> 15");
  const auto second = text.find("UpdateCurrency.php\t1 -> 0\t15 -> 14");
  // These checks are needed for the order checks below: a missing row gives npos, the largest
  // position, which would pass as "later".
  EXPECT_NE(signUp, std::string::npos) << text;
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(second, std::string::npos) << text;
  // Rows are listed from oldest to newest.
  EXPECT_LT(signUp, first);
  EXPECT_LT(first, second);
  // The three changes are the sign-up and the two accepted updates, so a row for the refused one
  // would make five lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "header and three changes";
  // An id without a player is an error, not an empty ledger.
  EXPECT_FALSE(Admin().PlayerLedger(999).Ok());
}

TEST_P(WalletTest, TheDatabaseItselfRefusesToChangeTheLedger) {
  const auto ann = SignUp("Ann", "ann@example.com");
  ASSERT_EQ(Update(ann, "2", "20", ann.token).body, "Record updated successfully");
  // The statements go straight to the database, so the refusal has to come from there and not from
  // the server's own code.
  for (const char* sql : {"UPDATE wallet_ledger SET new_coins = 999999", "DELETE FROM wallet_ledger"}) {
    const test::TableCase row(sql);
    const auto changed = database_->ExecuteDirectly(sql);
    ASSERT_FALSE(changed.Ok());
    EXPECT_NE(changed.ErrorText().find("append-only"), std::string::npos) << changed.ErrorText();
  }
  auto ledger = Admin().PlayerLedger(std::stoll(ann.id));
  ASSERT_TRUE(ledger.Ok());
  // The row still shows the values first written, so neither statement took effect.
  EXPECT_NE(ledger->find("UpdateCurrency.php\t1 -> 2\t10 -> 20"), std::string::npos) << *ledger;
}

BRISK_ON_EVERY_STORE(WalletTest);

}  // namespace
}  // namespace brisk::server::testing
