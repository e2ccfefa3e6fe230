// The overview: the figures an operator looks at first, and the last 30 days as charts.

#include <ctime>

#include "server/console/ConsolePages.h"
#include "server/console/DailyChart.h"

namespace brisk::server {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
// Counts today, so the first day shown is today - 29.
constexpr std::int64_t kDaysShown = 30;

// How far east of UTC the server's time zone is now, so days start at its midnight.
std::int64_t UtcOffsetAt(std::int64_t now) {
  // localtime_r fills the caller's own tm, so threads do not share a buffer as with localtime.
  // tm_gmtoff is in seconds, positive east of UTC, and includes summer time when it is in force.
  const std::time_t time = now;
  std::tm local{};
  localtime_r(&time, &local);
  return local.tm_gmtoff;
}

// Days without rows are missing from figures, so each series starts as 30 zeros and is filled by
// position. With today at 20000, first is 19971 and day 19980 goes to index 9.
std::string Charts(const std::vector<DayFigures>& figures, std::int64_t today) {
  const std::int64_t first = today - kDaysShown + 1;
  std::vector<std::int64_t> players(kDaysShown), entries(kDaysShown), earned(kDaysShown), spent(kDaysShown),
      views(kDaysShown);
  for (const auto& f : figures) {
    // Keeps the index below within 0 to 29.
    if (f.day < first || f.day > today) continue;
    const auto i = static_cast<std::size_t>(f.day - first);
    players[i] = f.newPlayers;
    entries[i] = f.entries;
    earned[i] = f.coinsEarned;
    spent[i] = f.coinsSpent;
    views[i] = f.adViews;
  }
  // Noon UTC falls on the same date in zones less than 12 hours from UTC, so the label does not
  // slip to a neighbouring day as it could from midnight.
  const auto dayText = [](std::int64_t day) { return Clock::LocalDay(day * kDay + 12 * 60 * 60); };
  const auto firstText = dayText(first), lastText = dayText(today);
  return "<section class=\"card charts\"><h2>The last 30 days</h2>" +
         DailyChart("New players", {{"players", "#e4572e", players}}, firstText, lastText) +
         DailyChart("Entries", {{"entries", "#1d2433", entries}}, firstText, lastText) +
         DailyChart("Coins", {{"earned", "#2e7d4f", earned}, {"spent", "#e4572e", spent}}, firstText, lastText) +
         DailyChart("Ad views", {{"rewarded views started", "#6b4fbb", views}}, firstText, lastText) + "</section>";
}

}  // namespace

HttpReply OverviewPage(ConsoleServices& services, const ConsoleRequest& request) {
  auto competitions = services.store.ListCompetitions();
  if (!competitions) return UnavailablePage(request, competitions.Failure());
  const auto now = services.clock.Now();
  const auto offset = UtcOffsetAt(now);
  // Adding the offset before dividing makes the day change at local midnight. At 1727996400 with
  // an offset of 7200 this gives 20000, and the figures start at 19971 * 86400 - 7200 =
  // 1725487200. Both must use the same offset, because Since expects a midnight in it.
  const std::int64_t today = (now + offset) / kDay;
  auto figures = services.dailyFigures.Since((today - kDaysShown + 1) * kDay - offset, offset, now);
  if (!figures) return UnavailablePage(request, figures.Failure());
  const auto nowLocal = services.clock.NowLocal();
  std::int64_t open = 0, entries = 0, awaitingDraw = 0;
  for (const auto& [c, entryCount] : *competitions) {
    entries += entryCount;
    // A competition ending exactly now counts as ended. One that has ended and been drawn is in
    // neither count, though its entries are still in the total.
    if (c.endDate > nowLocal) ++open;
    else if (!c.drawn) ++awaitingDraw;
  }
  const auto row = [](std::string_view label, std::int64_t value) {
    return "<tr><th>" + std::string(label) + "</th><td class=\"number\">" + std::to_string(value) + "</td></tr>";
  };
  std::string html = "<section class=\"card\"><table><tbody>" + row("Competitions open", open) +
                     row("Ended, winner not drawn", awaitingDraw) + row("Entries in all", entries) +
                     "</tbody></table>";
  if (awaitingDraw > 0) html += "<p><a href=\"/competitions\">Draw the winners of ended competitions</a></p>";
  html += "</section>" + Charts(*figures, today);
  return HtmlReply(200, RenderPage(PageFrame{"Overview", ConsoleSection::Overview, &request.who}, html));
}

}  // namespace brisk::server
