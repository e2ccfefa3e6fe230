#pragma once
// Bounds password guessing without a lock that a guesser could put on the player. Failures are
// counted per account (a player's or an operator's) and peer address in the store, so every server on one database counts
// the same ones:
// - an address's first kFreeFailures wrong passwords within the window cost nothing; after
//   that the address waits a delay that doubles with each further failure (2 s, 4 s, ... up to
//   kMaxDelaySeconds) before its next check, and the answer to the failed one is held as long;
//   other addresses are not slowed at all;
// - addresses the player has never given the right password from share a bound of
//   kNewAddressFailuresPerWindow failures per account within the window, past which they are
//   refused until it moves on; an address the player has succeeded from keeps its own allowance.
// A check from an address claims its turn in the store first, so checks sent side by side from
// one address do not run side by side.

#include <cstdint>
#include <string>

#include "server/Result.h"
#include "server/store/Store.h"

namespace brisk::server {

inline constexpr std::int64_t kFailureWindowSeconds = 60 * 60;
inline constexpr std::int64_t kFreeFailures = 3;
inline constexpr std::int64_t kMaxDelaySeconds = 15 * 60;
inline constexpr std::int64_t kNewAddressFailuresPerWindow = 100;

// Whether a password check may run now, and how long a refusal is held: when the check is not
// allowed, until the address's next turn; when it is, the delay a wrong password earns.
struct CheckAdmission {
  bool allowed = false;
  std::int64_t refusalHoldSeconds = 0;
};

class FailedCheckLimiter {
 public:
  // `store` must outlive the limiter.
  explicit FailedCheckLimiter(Store& store) : store_(store) {}

  // Whether `account`'s password may be checked for a request from `address` at `now` (seconds);
  // an allowed check has claimed the address's turn and must be followed by one Record call.
  Result<CheckAdmission> Admit(CheckedAccount account, const std::string& address, std::int64_t now);
  Status RecordFailure(CheckedAccount account, const std::string& address, std::int64_t now);
  Status RecordSuccess(CheckedAccount account, const std::string& address, std::int64_t now);

  // The wait before the next check from an address that has `failures` failures in the window.
  static std::int64_t DelayAfter(std::int64_t failures);

 private:
  Store& store_;
};

}  // namespace brisk::server
