#pragma once
// What a store counts for /metrics: waits for a pooled connection and the sizes of SQLite's
// group commits. Relaxed atomics only, so counting costs a request nothing it would notice.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace brisk::server {

struct StoreMetrics {
  // Upper bounds of the group-commit size buckets (writes per commit); the last bucket is +Inf.
  static constexpr std::array<std::size_t, 8> kGroupBounds{1, 2, 4, 8, 16, 32, 64, 128};

  std::atomic<std::uint64_t> poolWaits{0};         // calls that found no free connection and waited
  std::atomic<std::uint64_t> poolWaitMicros{0};    // the time they waited, in all
  std::atomic<std::uint64_t> poolTimeouts{0};      // of those, the ones that gave up
  std::array<std::atomic<std::uint64_t>, kGroupBounds.size() + 1> groupBuckets{};  // not cumulative
  std::atomic<std::uint64_t> groupCommits{0};
  std::atomic<std::uint64_t> groupWrites{0};

  void CountPoolWait(std::chrono::steady_clock::duration waited, bool gaveUp) {
    poolWaits.fetch_add(1, std::memory_order_relaxed);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(waited).count();
    poolWaitMicros.fetch_add(static_cast<std::uint64_t>(micros), std::memory_order_relaxed);
    if (gaveUp) poolTimeouts.fetch_add(1, std::memory_order_relaxed);
  }

  void CountGroupCommit(std::size_t writes) {
    std::size_t bucket = 0;
    while (bucket < kGroupBounds.size() && writes > kGroupBounds[bucket]) ++bucket;
    groupBuckets[bucket].fetch_add(1, std::memory_order_relaxed);
    groupCommits.fetch_add(1, std::memory_order_relaxed);
    groupWrites.fetch_add(writes, std::memory_order_relaxed);
  }
};

}  // namespace brisk::server
