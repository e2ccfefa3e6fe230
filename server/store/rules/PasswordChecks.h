#pragma once
// The rules of password checks, counted per player and peer address so that every server on one
// database slows the same guesser down.

#include <cstdint>
#include <string>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Where the checks of `player` from `address` stand, counting failures after `since`.
Result<PasswordCheckState> PasswordChecks(SqlConnection& db, PlayerId player, const std::string& address,
                                          std::int64_t since);

// Moves the address's next-check time from `expected` to `nextCheckAt`; false when another check
// claimed it first. An address without a row stands at 0, where PasswordChecks reports it; the
// row is made then. Checks claiming at once meet on the row: only the one that finds `expected`
// there wins.
struct ClaimPasswordCheck {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  PlayerId player;
  const std::string& address;
  std::int64_t expected;
  std::int64_t nextCheckAt;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Counts a wrong password from `address` at `at`, and forgets the player's failures (and
// addresses with nothing else to remember) from before `forgetBefore`.
struct RecordPasswordFailure {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  PlayerId player;
  const std::string& address;
  std::int64_t at;
  std::int64_t forgetBefore;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// The right password from `address` at `at`: its failures and its delay are cleared, and it is
// an address the player has succeeded from.
struct RecordPasswordSuccess {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  PlayerId player;
  const std::string& address;
  std::int64_t at;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
