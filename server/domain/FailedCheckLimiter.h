#pragma once
// Limits failed password checks per account and per network address: after `maxFailures` within
// `window` seconds, further checks of that account or from that address are refused without
// hashing until the oldest failure leaves the window. Thread-safe.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brisk::server {

class FailedCheckLimiter {
 public:
  FailedCheckLimiter(int maxFailures, std::int64_t windowSeconds);
  // True when a check of `account` from `address` may run at time `now` (seconds).
  bool Allows(const std::string& account, const std::string& address, std::int64_t now);
  // Counts a failed check against both.
  void RecordFailure(const std::string& account, const std::string& address, std::int64_t now);

 private:
  using Failures = std::unordered_map<std::string, std::deque<std::int64_t>>;
  bool UnderLimit(Failures& failures, const std::string& key, std::int64_t now);

  int maxFailures_;
  std::int64_t windowSeconds_;
  std::mutex mutex_;
  Failures byAccount_;
  Failures byAddress_;
};

}  // namespace brisk::server
