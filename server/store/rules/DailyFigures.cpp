/*
 * Counts new players, entries, coin movements and started ad views per local day. Each of the four
 * queries groups one table by day over the same time range and gives rows of a day and two
 * numbers. The rows are then merged in a map keyed by day, whose ascending order becomes the
 * result's order. A day with no row in any of the four is left out rather than given as zeros.
 */
#include "server/store/rules/DailyFigures.h"

#include <map>

namespace brisk::server::rules {
namespace {

// Only the coins query fills `second`; the others select a constant 0 so that one reader serves
// all four.
struct DayCount {
  std::int64_t day;
  std::int64_t first;
  std::int64_t second;
};

DayCount ReadDayCount(const SqlRow& r) { return DayCount{r.Int(0), r.Int(1), r.Int(2)}; }

}  // namespace

Result<std::vector<DayFigures>> DailyFigures(SqlConnection& db, std::int64_t since, std::int64_t until,
                                             std::int64_t utcOffset) {
  // Times before the epoch are not kept, so (time + offset) / day is the local day on both databases.
  const auto players = BRISK_TRY(db.AllRows(
      "SELECT (created_at + $2) / 86400, count(*), 0 FROM players WHERE created_at >= $1 AND created_at < $3 GROUP BY 1", ReadDayCount,
      since, utcOffset, until));
  const auto entries = BRISK_TRY(db.AllRows(
      "SELECT (entered_at + $2) / 86400, count(*), 0 FROM entries WHERE entered_at >= $1 AND entered_at < $3 GROUP BY 1", ReadDayCount,
      since, utcOffset, until));
  // Gains and losses are summed apart, both as positive numbers: changes from 50 to 80 and from 80
  // to 60 on one day give 30 and 20, not a net 10.
  const auto coins = BRISK_TRY(db.AllRows(
      "SELECT (changed_at + $2) / 86400, "
      "sum(CASE WHEN new_coins > old_coins THEN new_coins - old_coins ELSE 0 END), "
      "sum(CASE WHEN new_coins < old_coins THEN old_coins - new_coins ELSE 0 END) "
      "FROM wallet_ledger WHERE changed_at >= $1 AND changed_at < $3 GROUP BY 1",
      ReadDayCount, since, utcOffset, until));
  const auto views = BRISK_TRY(db.AllRows(
      "SELECT (viewed_at + $2) / 86400, count(*), 0 FROM ad_views WHERE viewed_at >= $1 AND viewed_at < $3 AND result = 'started' "
      "GROUP BY 1",
      ReadDayCount, since, utcOffset, until));
  std::map<std::int64_t, DayFigures> days;
  // Creates a day's figures on first use, so whichever table mentions the day first, the others
  // add to the same element.
  const auto at = [&](std::int64_t day) -> DayFigures& {
    auto& figures = days[day];
    figures.day = day;
    return figures;
  };
  for (const auto& c : players) at(c.day).newPlayers = c.first;
  for (const auto& c : entries) at(c.day).entries = c.first;
  for (const auto& c : coins) {
    at(c.day).coinsEarned = c.first;
    at(c.day).coinsSpent = c.second;
  }
  for (const auto& c : views) at(c.day).adViews = c.first;
  std::vector<DayFigures> ordered;
  for (auto& [day, figures] : days) ordered.push_back(figures);
  return ordered;
}

}  // namespace brisk::server::rules
