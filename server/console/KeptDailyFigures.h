#pragma once
// The overview's per-day figures with the days that have ended counted once and kept. Every row
// the figures count is stamped with the server's clock as it is written, so a day's figures stop
// changing once its last writes are in: only the days still open are counted on each visit.

#include <cstdint>
#include <mutex>
#include <vector>

#include "server/store/Store.h"

namespace brisk::server {

// How long after a day ends its figures are still counted afresh: far past the longest a write
// stamped before midnight can take to commit (the stores' timeouts are seconds) and the clocks'
// differences between servers.
inline constexpr std::int64_t kDaySettlingSeconds = 10 * 60;

class KeptDailyFigures {
 public:
  // `store` must outlive this.
  explicit KeptDailyFigures(Store& store) : store_(store) {}

  // The figures of each day from `since` (a midnight `utcOffset` seconds east of UTC) on, at `now`
  // (seconds): what Store::DailyFigures answers from `since` with no end. Safe from several threads.
  Result<std::vector<DayFigures>> Since(std::int64_t since, std::int64_t utcOffset, std::int64_t now);

 private:
  void StartAgainFrom(std::int64_t since, std::int64_t utcOffset);

  Store& store_;
  std::mutex mutex_;
  std::int64_t offset_ = 0;
  std::int64_t keptFrom_ = 0;   // the kept days are the rows stamped from here
  std::int64_t keptUntil_ = 0;  // up to here, a midnight
  std::int64_t latestNow_ = 0;
  std::vector<DayFigures> kept_;  // in day order, days with nothing left out
};

}  // namespace brisk::server
