#pragma once
// The rules of password checks, counted per account and peer address so that every server on one
// database slows the same guesser down. Players' and operators' checks are the same rules over
// tables of their own.

#include <cstdint>
#include <string>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Where the checks of `account` from `address` stand, counting failures after `since`.
Result<PasswordCheckState> PasswordChecks(SqlConnection& db, CheckedAccount account, const std::string& address,
                                          std::int64_t since);

// Claims the address's turn and counts the check as failed until its success is recorded.
// Claims of one account queue on the account's row, so each one counts the failures of those before
// it and a bound holds exactly. The turn moves only from the next-check time the claim expects:
// checks from one address claiming at once meet on its row, and only the first wins. An address
// without a row stands at 0, where PasswordChecks reports it; the row is made then.
struct ClaimPasswordCheck {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const PasswordCheckClaim& claim;

  Result<Ruling<PasswordClaimOutcome>> operator()(SqlConnection& db) const;
};

// Forgets the account's failures (and addresses with nothing else to remember) from before
// `before`.
struct ForgetPasswordFailures {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CheckedAccount account;
  std::int64_t before;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// The right password from `address` at `at`: its failures (the claimed check's among them) and its
// delay are cleared, and it is an address the account has succeeded from.
struct RecordPasswordSuccess {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CheckedAccount account;
  const std::string& address;
  std::int64_t at;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
