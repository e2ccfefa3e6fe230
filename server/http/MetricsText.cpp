/*
 * Renders one snapshot of the server's state as a single text page. The request metrics append
 * their own block first, then gauges and counters follow one by one through a shared formatter.
 * The commit-size histogram has its own writer because it needs several lines under one name. The
 * store's counters are loaded from atomics as their lines are built, while the HTTP figures arrive
 * already gathered.
 */
#include "server/http/MetricsText.h"

#include <cstdio>

namespace brisk::server {
namespace {

// Relaxed loads suffice because each counter is reported on its own; values on one page may come
// from slightly different moments.
constexpr auto kRelaxed = std::memory_order_relaxed;

void Metric(std::string& out, const char* name, const char* type, const char* help, double value) {
  char number[32];
  // Seventeen significant digits carry a double exactly, and the longest such text, about 24
  // characters, fits the buffer.
  std::snprintf(number, sizeof number, "%.17g", value);
  out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " + number + "\n";
}

void GroupCommitSizes(std::string& out, const StoreMetrics& store) {
  out += "# HELP brisk_group_commit_size Writes committed together by SQLite's group commit.\n";
  out += "# TYPE brisk_group_commit_size histogram\n";
  // Buckets are stored separately but reported as running totals: counts of 3, 2 and 1 come out as
  // 3, 5 and 6.
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < store.groupBuckets.size(); ++i) {
    cumulative += store.groupBuckets[i].load(kRelaxed);
    const std::string bound =
        i < StoreMetrics::kGroupBounds.size() ? std::to_string(StoreMetrics::kGroupBounds[i]) : "+Inf";
    out += "brisk_group_commit_size_bucket{le=\"" + bound + "\"} " + std::to_string(cumulative) + "\n";
  }
  out += "brisk_group_commit_size_sum " + std::to_string(store.groupWrites.load(kRelaxed)) + "\n";
  out += "brisk_group_commit_size_count " + std::to_string(store.groupCommits.load(kRelaxed)) + "\n";
}

}  // namespace

std::string MetricsText(const MetricsSources& sources) {
  std::string out;
  out.reserve(8192);
  sources.requests.Write(out);
  Metric(out, "brisk_requests_in_flight", "gauge", "Requests read and not yet answered.",
         static_cast<double>(sources.http.inFlight));
  Metric(out, "brisk_connections_open", "gauge", "Served connections open, event streams included.",
         static_cast<double>(sources.http.connections));
  Metric(out, "brisk_push_streams_open", "gauge", "Push channels (event streams) open.",
         static_cast<double>(sources.http.streams));
  const StoreMetrics& store = sources.store;
  Metric(out, "brisk_db_pool_waits_total", "counter", "Database calls that waited for a free pooled connection.",
         static_cast<double>(store.poolWaits.load(kRelaxed)));
  // Kept in microseconds, reported in seconds: 1500000 becomes 1.5.
  Metric(out, "brisk_db_pool_wait_seconds_total", "counter", "Time those calls waited, in all.",
         static_cast<double>(store.poolWaitMicros.load(kRelaxed)) / 1e6);
  Metric(out, "brisk_db_pool_timeouts_total", "counter", "Database calls that gave up waiting for a connection.",
         static_cast<double>(store.poolTimeouts.load(kRelaxed)));
  GroupCommitSizes(out, store);
  Metric(out, "brisk_draws_total", "counter", "Competitions this server drew at their end time.",
         static_cast<double>(sources.drawsDone));
  Metric(out, "brisk_database_up", "gauge", "1 while the database answers within a second.",
         sources.databaseAnswering ? 1 : 0);
  Metric(out, "brisk_draining", "gauge", "1 once the server drains to stop.", sources.draining ? 1 : 0);
  return out;
}

}  // namespace brisk::server
