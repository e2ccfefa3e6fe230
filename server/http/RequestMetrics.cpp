/*
 * Keeps one slot of atomic counters per script and prints the slots as Prometheus text. The
 * constructor builds every slot and the path table; afterwards counting only reads the table and
 * adds to atomics, so requests can be counted while the page is being written. Both arrays of a
 * slot have one cell more than their table of values, for whatever fits none of them.
 */
#include "server/http/RequestMetrics.h"

#include <algorithm>
#include <cstdio>

namespace brisk::server {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

RequestMetrics::RequestMetrics(const std::vector<std::string>& paths, std::string picturesPrefix)
    : paths_(paths), picturesPrefix_(std::move(picturesPrefix)) {
  for (const std::string& path : paths_) {
    // "/a/login" gives "login". Without a slash rfind gives npos, and npos + 1 is 0, so the whole
    // path is the name. "/" leaves nothing and becomes "root".
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.empty()) name = "root";
    byPath_.emplace(path, &Add(std::move(name)));
  }
  pictures_ = &Add("pictures");
  other_ = &Add("other");
}

// Slots are held by pointer so that their addresses survive the vector's growth; byPath_,
// pictures_ and other_ point at them.
RequestMetrics::Script& RequestMetrics::Add(std::string name) {
  auto& script = *scripts_.emplace_back(std::make_unique<Script>());
  script.name = std::move(name);
  return script;
}

RequestMetrics::Script& RequestMetrics::SlotOf(std::string_view path) {
  if (const auto found = byPath_.find(path); found != byPath_.end()) return *found->second;
  // An empty prefix would match every path, so it is ruled out first.
  if (!picturesPrefix_.empty() && path.starts_with(picturesPrefix_)) return *pictures_;
  return *other_;
}

void RequestMetrics::Count(std::string_view path, unsigned status, std::chrono::microseconds took) {
  Script& script = SlotOf(path);
  const auto known = std::find(kStatuses.begin(), kStatuses.end(), status);
  // An unlisted status leaves `known` at the end, whose index is the extra "other" cell.
  script.byStatus[static_cast<std::size_t>(known - kStatuses.begin())].fetch_add(1, kRelaxed);
  const double seconds = static_cast<double>(took.count()) / 1e6;
  // Picks the first bound not below the time, as "le" means: 3000 us is 0.003 s and goes to the
  // 0.005 bucket, exactly 0.005 s too. Above 5 s the index is that of +Inf.
  const auto bucket = std::lower_bound(kLatencyBounds.begin(), kLatencyBounds.end(), seconds);
  script.byLatency[static_cast<std::size_t>(bucket - kLatencyBounds.begin())].fetch_add(1, kRelaxed);
  script.micros.fetch_add(static_cast<std::uint64_t>(took.count()), kRelaxed);
}

// Only the scripts and statuses that were answered are written, so the page stays short.
void RequestMetrics::Write(std::string& out) const {
  out += "# HELP brisk_requests_total Requests answered, by script and HTTP status.\n";
  out += "# TYPE brisk_requests_total counter\n";
  for (const auto& script : scripts_) {
    for (std::size_t i = 0; i < script->byStatus.size(); ++i) {
      const auto count = script->byStatus[i].load(kRelaxed);
      if (count == 0) continue;
      const std::string status = i < kStatuses.size() ? std::to_string(kStatuses[i]) : "other";
      out += "brisk_requests_total{script=\"" + script->name + "\",status=\"" + status + "\"} " +
             std::to_string(count) + "\n";
    }
  }
  out += "# HELP brisk_request_duration_seconds Time from a request's header to its answer, by script.\n";
  out += "# TYPE brisk_request_duration_seconds histogram\n";
  for (const auto& script : scripts_) {
    std::uint64_t cumulative = 0;
    std::string lines;
    for (std::size_t i = 0; i < script->byLatency.size(); ++i) {
      // Buckets are stored separately and summed here: counts 2, 0, 1 are written as 2, 2, 3.
      cumulative += script->byLatency[i].load(kRelaxed);
      const std::string bound = i < kLatencyBounds.size() ? Number(kLatencyBounds[i]) : "+Inf";
      lines += "brisk_request_duration_seconds_bucket{script=\"" + script->name + "\",le=\"" + bound + "\"} " +
               std::to_string(cumulative) + "\n";
    }
    if (cumulative == 0) continue;
    out += lines;
    const std::string label = "{script=\"" + script->name + "\"} ";
    out += "brisk_request_duration_seconds_sum" + label + Number(static_cast<double>(script->micros.load(kRelaxed)) / 1e6) + "\n";
    // The bucket total serves as the count, so it equals the +Inf line even if requests arrive
    // meanwhile.
    out += "brisk_request_duration_seconds_count" + label + std::to_string(cumulative) + "\n";
  }
}

}  // namespace brisk::server
