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

// Moves the address's next-check time from `expected` to `nextCheckAt`; false when another check
// claimed it first. An address without a row stands at 0, where PasswordChecks reports it; the
// row is made then. Checks claiming at once meet on the row: only the one that finds `expected`
// there wins.
struct ClaimPasswordCheck {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  CheckedAccount account;
  const std::string& address;
  std::int64_t expected;
  std::int64_t nextCheckAt;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Counts a wrong password from `address` at `at`, and forgets the account's failures (and
// addresses with nothing else to remember) from before `forgetBefore`.
struct RecordPasswordFailure {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CheckedAccount account;
  const std::string& address;
  std::int64_t at;
  std::int64_t forgetBefore;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// The right password from `address` at `at`: its failures and its delay are cleared, and it is
// an address the account has succeeded from.
struct RecordPasswordSuccess {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CheckedAccount account;
  const std::string& address;
  std::int64_t at;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
