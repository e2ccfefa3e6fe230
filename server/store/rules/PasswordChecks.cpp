/*
 * Counts password checks per account and address, and makes them take turns. PasswordChecks reads
 * where an address stands; ClaimPasswordCheck then takes the turn and books a failure before the
 * outcome is known; RecordPasswordSuccess wipes that failure when the password was right. A check
 * that is abandoned midway therefore still counts. Players and operators share this code and
 * differ only in the set of statements StatementsOf picks.
 */
#include "server/store/rules/PasswordChecks.h"

namespace brisk::server::rules {
namespace {

// The statements of one kind of account. Connections keep statements by the address of their
// text, so each kind's texts are fixed literals, made once from the same words.
struct CheckStatements {
  // Has no FROM of its own, so it yields one row even for an address never seen, with zeros in its
  // three columns.
  const char* state;
  const char* lockAccount;
  // Counts over the account's addresses together, leaving out those it has succeeded from. The
  // left join keeps failures whose address has no row, as their succeeded_at is NULL too.
  const char* newAddressFailures;
  // Moves the turn only if next_check_at still equals $3. With 500 stored, two claims expecting
  // 500 and setting 530 meet here: the first changes one row, the second finds 530 and changes
  // none.
  const char* claim;
  const char* addFailure;
  const char* forgetFailures;
  const char* forgetAddresses;
  const char* clearFailures;
  const char* succeed;
};

// The texts fill CheckStatements by position, so their order must follow its fields; two swapped
// texts would still compile. The arguments must be string literals, since they are joined to their
// neighbours at compile time.
#define BRISK_CHECK_STATEMENTS(ACCOUNTS, FAILURES, ADDRESSES, OWNER)                                           \
  CheckStatements {                                                                                             \
    "SELECT (SELECT count(*) FROM " FAILURES " WHERE " OWNER " = $1 AND address = $2 AND failed_at > $3), "     \
    "coalesce((SELECT next_check_at FROM " ADDRESSES " WHERE " OWNER " = $1 AND address = $2), 0), "           \
    "coalesce((SELECT CASE WHEN succeeded_at IS NULL THEN 0 ELSE 1 END FROM " ADDRESSES                        \
    "   WHERE " OWNER " = $1 AND address = $2), 0)",                                                          \
    "SELECT id FROM " ACCOUNTS " WHERE id = $1 FOR UPDATE",                                                    \
    "SELECT count(*) FROM " FAILURES " f LEFT JOIN " ADDRESSES " a "                                           \
    "  ON a." OWNER " = f." OWNER " AND a.address = f.address "                                               \
    "WHERE f." OWNER " = $1 AND f.failed_at > $2 AND a.succeeded_at IS NULL",                                  \
    "INSERT INTO " ADDRESSES "(" OWNER ", address, next_check_at) VALUES ($1, $2, $4) "                        \
    "ON CONFLICT (" OWNER ", address) DO UPDATE SET next_check_at = $4 "                                       \
    "WHERE " ADDRESSES ".next_check_at = $3",                                                                  \
    "INSERT INTO " FAILURES "(" OWNER ", address, failed_at) VALUES ($1, $2, $3)",                             \
    "DELETE FROM " FAILURES " WHERE " OWNER " = $1 AND failed_at <= $2",                                       \
    "DELETE FROM " ADDRESSES " WHERE " OWNER " = $1 AND succeeded_at IS NULL AND next_check_at <= $2",         \
    "DELETE FROM " FAILURES " WHERE " OWNER " = $1 AND address = $2",                                          \
    "INSERT INTO " ADDRESSES "(" OWNER ", address, next_check_at, succeeded_at) VALUES ($1, $2, 0, $3) "      \
    "ON CONFLICT (" OWNER ", address) DO UPDATE SET next_check_at = 0, succeeded_at = $3",                     \
  }

constexpr CheckStatements kPlayerChecks =
    BRISK_CHECK_STATEMENTS("players", "password_failures", "password_check_addresses", "player_id");
constexpr CheckStatements kOperatorChecks =
    BRISK_CHECK_STATEMENTS("operators", "operator_failures", "operator_check_addresses", "operator_id");

#undef BRISK_CHECK_STATEMENTS

const CheckStatements& StatementsOf(CheckedAccount account) {
  return account.kind == AccountKind::Operator ? kOperatorChecks : kPlayerChecks;
}

}  // namespace

Result<PasswordCheckState> PasswordChecks(SqlConnection& db, CheckedAccount account, const std::string& address,
                                          std::int64_t since) {
  auto state = BRISK_TRY(db.OneRow(
      StatementsOf(account).state,
      [](const SqlRow& r) {
        return PasswordCheckState{r.Int(0), r.Int(1), r.Int(2) == 1};
      },
      account.id, address, since));
  return state.value_or(PasswordCheckState{});
}

Result<Ruling<PasswordClaimOutcome>> ClaimPasswordCheck::operator()(SqlConnection& db) const {
  const auto& sql = StatementsOf(claim.account);
  const auto id = claim.account.id;
  // Held to the end of the write: the next claim of this account counts after this one.
  BRISK_TRY(db.Run(sql.lockAccount, id));
  // Without a bound this count is skipped. With a bound of 10, nine earlier failures let the claim
  // through and ten refuse it, before anything is written.
  if (claim.newAddressBound) {
    auto failures = BRISK_TRY(db.OneRow(sql.newAddressFailures, FirstInt, id, claim.since));
    if (failures.value_or(0) >= *claim.newAddressBound) return Refuse(PasswordClaimOutcome::OverNewAddressBound);
  }
  auto claimed = BRISK_TRY(db.ChangedRows(sql.claim, id, claim.address, claim.expectedNextCheckAt, claim.nextCheckAt));
  if (claimed != 1) return Refuse(PasswordClaimOutcome::TurnTaken);
  // Booked only after the turn is won, so a refused claim adds no failure.
  BRISK_TRY(db.Run(sql.addFailure, id, claim.address, claim.at));
  return Keep(PasswordClaimOutcome::Claimed);
}

Result<Ruling<Done>> ForgetPasswordFailures::operator()(SqlConnection& db) const {
  const auto& sql = StatementsOf(account);
  // Deletes up to and including `before`, while the counts take times strictly after their bound.
  // With both at 1000, a failure at 1000 is uncounted and goes, and one at 1001 is counted and
  // stays.
  BRISK_TRY(db.Run(sql.forgetFailures, account.id, before));
  // An address that never succeeded and whose delay ran out before the window holds nothing.
  BRISK_TRY(db.Run(sql.forgetAddresses, account.id, before));
  return Keep(Done{});
}

Result<Ruling<Done>> RecordPasswordSuccess::operator()(SqlConnection& db) const {
  const auto& sql = StatementsOf(account);
  // Clears this address alone; failures from the account's other addresses keep counting.
  BRISK_TRY(db.Run(sql.clearFailures, account.id, address));
  BRISK_TRY(db.Run(sql.succeed, account.id, address, at));
  return Keep(Done{});
}

}  // namespace brisk::server::rules
