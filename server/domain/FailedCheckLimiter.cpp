#include "server/domain/FailedCheckLimiter.h"

namespace brisk::server {

FailedCheckLimiter::FailedCheckLimiter(int maxFailures, std::int64_t windowSeconds)
    : maxFailures_(maxFailures), windowSeconds_(windowSeconds) {}

bool FailedCheckLimiter::UnderLimit(Failures& failures, const std::string& key, std::int64_t now) {
  const auto found = failures.find(key);
  if (found == failures.end()) return true;
  auto& times = found->second;
  while (!times.empty() && times.front() <= now - windowSeconds_) times.pop_front();
  if (times.empty()) {
    failures.erase(found);  // keeps the maps from growing with addresses that stopped failing
    return true;
  }
  return static_cast<int>(times.size()) < maxFailures_;
}

bool FailedCheckLimiter::Allows(const std::string& account, const std::string& address, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const bool accountOk = UnderLimit(byAccount_, account, now);
  const bool addressOk = UnderLimit(byAddress_, address, now);
  return accountOk && addressOk;
}

void FailedCheckLimiter::RecordFailure(const std::string& account, const std::string& address, std::int64_t now) {
  std::lock_guard lock(mutex_);
  byAccount_[account].push_back(now);
  byAddress_[address].push_back(now);
}

}  // namespace brisk::server
