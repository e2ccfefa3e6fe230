/*
 * Slows password guessing by making each check claim a turn in the store before the password is
 * tested. A known device key of the same player is counted by itself; all other checks are counted
 * by account and address. The caller passes the admission back to RecordFailure or RecordSuccess,
 * and the key hash in it tells them which of the two counts the check used.
 */
#include "server/domain/FailedCheckLimiter.h"

#include <algorithm>

#include "server/domain/DeviceKeys.h"

namespace brisk::server {

std::int64_t FailedCheckLimiter::DelayAfter(std::int64_t failures) {
  if (failures <= kFreeFailures) return 0;
  // The first failure past the free ones costs 2 seconds, the next 4, then 8, up to the maximum.
  // Stopping at 20 doublings keeps the shift in range for any count.
  const std::int64_t doublings = std::min<std::int64_t>(failures - kFreeFailures, 20);
  return std::min(std::int64_t{1} << doublings, kMaxDelaySeconds);
}

Result<CheckAdmission> FailedCheckLimiter::Admit(CheckedAccount account, const std::string& address,
                                                 std::string_view deviceKey, std::int64_t now) {
  if (account.kind == AccountKind::Player && LooksLikeDeviceKey(deviceKey)) {
    auto keyHash = DeviceKeyHash(deviceKey);
    auto key = BRISK_TRY(store_.DeviceKeyChecks(keyHash));
    // An unknown key or one of another player earns nothing and falls through to the address
    // count.
    if (key && key->player == account.id) return AdmitByKey(std::move(keyHash), *key, now);
  }
  return AdmitByAddress(account, address, now);
}

// The turn is claimed as if the check will fail, so a second check sent beside it waits the delay
// that failure would earn; a success gives the turn back at once.
Result<CheckAdmission> FailedCheckLimiter::AdmitByKey(std::string keyHash, const DeviceKeyState& key,
                                                      std::int64_t now) {
  if (now < key.nextCheckAt) return CheckAdmission{false, key.nextCheckAt - now, std::move(keyHash)};
  // Once the last failure is older than the window, the count starts again and this check is
  // claimed as failure 1.
  const auto failuresInWindow = key.lastFailedAt > now - kFailureWindowSeconds ? key.failures : 0;
  const auto delay = DelayAfter(failuresInWindow + 1);
  auto claimed = BRISK_TRY(store_.ClaimDeviceKeyCheck(keyHash, key, failuresInWindow + 1, now, now + delay));
  return CheckAdmission{claimed, delay, std::move(keyHash)};
}

Result<CheckAdmission> FailedCheckLimiter::AdmitByAddress(CheckedAccount account, const std::string& address,
                                                          std::int64_t now) {
  const auto since = now - kFailureWindowSeconds;
  auto state = BRISK_TRY(store_.PasswordChecks(account, address, since));
  if (now < state.nextCheckAt) return CheckAdmission{false, state.nextCheckAt - now, {}};
  const auto delay = DelayAfter(state.addressFailures + 1);
  // Carries the turn time just read, so the store can tell when another check took the turn in
  // between.
  PasswordCheckClaim claim{account, address, state.nextCheckAt, now + delay, now, std::nullopt, since};
  // An address that has already succeeded gets no such bound.
  if (!state.addressSucceeded) claim.newAddressBound = kNewAddressFailuresPerWindow;
  const auto outcome = BRISK_TRY(store_.ClaimPasswordCheck(claim));
  if (outcome == PasswordClaimOutcome::Claimed) return CheckAdmission{true, delay, {}};
  if (outcome == PasswordClaimOutcome::TurnTaken) return CheckAdmission{false, delay, {}};
  // The remaining outcome is answered with the longest delay.
  return CheckAdmission{false, kMaxDelaySeconds, {}};
}

Status FailedCheckLimiter::RecordFailure(CheckedAccount account, const CheckAdmission& admission, std::int64_t now) {
  // The failure was counted when the check claimed its turn; what is left is forgetting old ones.
  if (!admission.deviceKeyHash.empty()) return Done{};
  return store_.ForgetPasswordFailures(account, now - kFailureWindowSeconds);
}

Status FailedCheckLimiter::RecordSuccess(CheckedAccount account, const std::string& address,
                                         const CheckAdmission& admission, std::int64_t now) {
  // Credits the count the check was admitted under, so a success by key leaves the address count
  // alone.
  if (!admission.deviceKeyHash.empty()) return store_.RecordDeviceKeySuccess(admission.deviceKeyHash);
  return store_.RecordPasswordSuccess(account, address, now);
}

}  // namespace brisk::server
