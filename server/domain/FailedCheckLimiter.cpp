#include "server/domain/FailedCheckLimiter.h"

#include <algorithm>

namespace brisk::server {

std::int64_t FailedCheckLimiter::DelayAfter(std::int64_t failures) {
  if (failures <= kFreeFailures) return 0;
  const std::int64_t doublings = std::min<std::int64_t>(failures - kFreeFailures, 20);
  return std::min(std::int64_t{1} << doublings, kMaxDelaySeconds);
}

Result<CheckAdmission> FailedCheckLimiter::Admit(CheckedAccount account, const std::string& address, std::int64_t now) {
  auto state = BRISK_TRY(store_.PasswordChecks(account, address, now - kFailureWindowSeconds));
  if (now < state.nextCheckAt) return CheckAdmission{false, state.nextCheckAt - now};
  if (!state.addressSucceeded && state.newAddressFailures >= kNewAddressFailuresPerWindow) {
    return CheckAdmission{false, kMaxDelaySeconds};
  }
  // The turn is claimed as if this check will fail, so a second check sent beside it waits the
  // delay that failure would earn; a success gives the address its turn back at once.
  const auto delay = DelayAfter(state.addressFailures + 1);
  auto claimed = BRISK_TRY(store_.ClaimPasswordCheck(account, address, state.nextCheckAt, now + delay));
  return CheckAdmission{claimed, delay};
}

Status FailedCheckLimiter::RecordFailure(CheckedAccount account, const std::string& address, std::int64_t now) {
  return store_.RecordPasswordFailure(account, address, now, now - kFailureWindowSeconds);
}

Status FailedCheckLimiter::RecordSuccess(CheckedAccount account, const std::string& address, std::int64_t now) {
  return store_.RecordPasswordSuccess(account, address, now);
}

}  // namespace brisk::server
