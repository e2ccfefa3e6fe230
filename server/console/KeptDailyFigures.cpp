#include "server/console/KeptDailyFigures.h"

#include <algorithm>
#include <limits>

namespace brisk::server {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::int64_t kOpenEnded = std::numeric_limits<std::int64_t>::max();

// The midnight that starts the day holding `time`, days starting `utcOffset` seconds east of UTC.
// Times before the epoch are not kept, as in the store's own day arithmetic.
std::int64_t DayStart(std::int64_t time, std::int64_t utcOffset) {
  return (time + utcOffset) / kDay * kDay - utcOffset;
}

}  // namespace

void KeptDailyFigures::StartAgainFrom(std::int64_t since, std::int64_t utcOffset) {
  kept_.clear();
  offset_ = utcOffset;
  keptFrom_ = keptUntil_ = since;
}

Result<std::vector<DayFigures>> KeptDailyFigures::Since(std::int64_t since, std::int64_t utcOffset, std::int64_t now) {
  const std::lock_guard lock(mutex_);
  // A clock set back could stamp new rows inside a kept day, and a new offset moves every midnight.
  if (utcOffset != offset_ || now < latestNow_ || since < keptFrom_ || since > keptUntil_) {
    StartAgainFrom(since, utcOffset);
  }
  latestNow_ = now;
  const auto firstShown = (since + utcOffset) / kDay;
  std::erase_if(kept_, [&](const DayFigures& day) { return day.day < firstShown; });
  keptFrom_ = since;
  const auto settled = DayStart(now - kDaySettlingSeconds, utcOffset);
  if (settled > keptUntil_) {
    auto ended = BRISK_TRY(store_.DailyFigures(keptUntil_, settled, utcOffset));
    kept_.insert(kept_.end(), ended.begin(), ended.end());
    keptUntil_ = settled;
  }
  auto open = BRISK_TRY(store_.DailyFigures(keptUntil_, kOpenEnded, utcOffset));
  std::vector<DayFigures> figures = kept_;
  figures.insert(figures.end(), open.begin(), open.end());
  return figures;
}

}  // namespace brisk::server
