#pragma once
// Bounds password guessing without a lock that a guesser could put on the account (a player's or
// an operator's). Failures are counted in the store, so every server on one database counts the
// same ones.
//
// A check made with a device key of the player (one the server issued after the right password)
// is counted on that key alone: the key's first kFreeFailures wrong passwords within the window
// cost nothing, after that it waits a delay that doubles with each further failure (2 s, 4 s, ...
// up to kMaxDelaySeconds) before its next check, and the answer to the failed one is held as
// long. Nothing strangers do touches a key's allowance.
//
// A check without one, and every operator's check (operators have no device keys), is counted
// per account and peer address:
// - each address has the same doubling delay of its own; other addresses are not slowed at all;
// - addresses the account has never given the right password from share a bound of
//   kNewAddressFailuresPerWindow failures per account within the window, past which they are
//   refused until it moves on; an address the account has succeeded from keeps its own allowance.
// A check claims its turn in the store first and counts as failed until its success is recorded,
// so checks sent side by side do not run side by side and the shared bound holds exactly.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/Result.h"
#include "server/store/Store.h"

namespace brisk::server {

inline constexpr std::int64_t kFailureWindowSeconds = 60 * 60;
inline constexpr std::int64_t kFreeFailures = 3;
inline constexpr std::int64_t kMaxDelaySeconds = 15 * 60;
inline constexpr std::int64_t kNewAddressFailuresPerWindow = 100;

// Whether a password check may run now, and how long a refusal is held: when the check is not
// allowed, until its next turn; when it is, the delay a wrong password earns.
struct CheckAdmission {
  bool allowed = false;
  std::int64_t refusalHoldSeconds = 0;
  // The hash of the device key the check is counted on; empty when it is counted on its address.
  std::string deviceKeyHash;
};

class FailedCheckLimiter {
 public:
  // `store` must outlive the limiter.
  explicit FailedCheckLimiter(Store& store) : store_(store) {}

  // Whether `account`'s password may be checked for a request from `address`, carrying
  // `deviceKey` (empty when it has none), at `now` (seconds). A key that is not one of the
  // player's counts for nothing, and an operator's never counts: the check is counted on its
  // address. An allowed check has claimed its turn and must be followed by one Record call with
  // its admission.
  Result<CheckAdmission> Admit(CheckedAccount account, const std::string& address, std::string_view deviceKey,
                               std::int64_t now);
  Status RecordFailure(CheckedAccount account, const CheckAdmission& admission, std::int64_t now);
  Status RecordSuccess(CheckedAccount account, const std::string& address, const CheckAdmission& admission,
                       std::int64_t now);

  // The wait before the next check after `failures` failures in the window.
  static std::int64_t DelayAfter(std::int64_t failures);

 private:
  Result<CheckAdmission> AdmitByKey(std::string keyHash, const DeviceKeyState& key, std::int64_t now);
  Result<CheckAdmission> AdmitByAddress(CheckedAccount account, const std::string& address, std::int64_t now);

  Store& store_;
};

}  // namespace brisk::server
