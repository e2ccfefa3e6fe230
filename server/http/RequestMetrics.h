#pragma once
// Requests counted for /metrics: by script and status, with a latency histogram per script. The
// scripts are fixed when the server starts, so counting one request is a hash look-up of its path
// and a few relaxed atomic increments: no lock, nothing allocated.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brisk::server {

class RequestMetrics {
 public:
  // Upper bounds of the latency buckets, in seconds; the last bucket is +Inf.
  static constexpr std::array<double, 12> kLatencyBounds{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                         0.1,   0.25,   0.5,   1,    2.5,   5};
  // The statuses the server answers; anything else is counted under "other".
  static constexpr std::array<unsigned, 15> kStatuses{200, 206, 303, 400, 403, 404, 405, 408,
                                                      413, 422, 431, 500, 501, 503, 504};

  // `paths` are the exact paths of the scripts (their last segment names them); requests of the
  // pictures under `picturesPrefix` count as "pictures", and every other path as "other".
  RequestMetrics(const std::vector<std::string>& paths, std::string picturesPrefix);

  // Counts one answered request; safe from any thread.
  void Count(std::string_view path, unsigned status, std::chrono::microseconds took);
  // Appends brisk_requests_total and brisk_request_duration_seconds in the Prometheus text format.
  void Write(std::string& out) const;

 private:
  struct Script {
    std::string name;
    std::array<std::atomic<std::uint64_t>, kStatuses.size() + 1> byStatus{};
    std::array<std::atomic<std::uint64_t>, kLatencyBounds.size() + 1> byLatency{};  // not cumulative
    std::atomic<std::uint64_t> micros{0};
  };
  Script& SlotOf(std::string_view path);
  Script& Add(std::string name);

  std::vector<std::unique_ptr<Script>> scripts_;
  std::unordered_map<std::string_view, Script*> byPath_;  // keys view paths_
  std::vector<std::string> paths_;
  std::string picturesPrefix_;
  Script* pictures_ = nullptr;
  Script* other_ = nullptr;
};

}  // namespace brisk::server
