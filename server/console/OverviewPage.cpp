// The overview: the figures an operator looks at first.

#include "server/console/ConsolePages.h"

namespace brisk::server {

HttpReply OverviewPage(ConsoleServices& services, const ConsoleRequest& request) {
  auto competitions = services.store.ListCompetitions();
  if (!competitions) return UnavailablePage(request, competitions.Failure());
  const auto nowLocal = services.clock.NowLocal();
  std::int64_t open = 0, entries = 0, awaitingDraw = 0;
  for (const Competition& c : *competitions) {
    entries += c.entryCount;
    if (c.endDate > nowLocal) ++open;
    else if (!c.winnerHandle) ++awaitingDraw;
  }
  const auto row = [](std::string_view label, std::int64_t value) {
    return "<tr><th>" + std::string(label) + "</th><td class=\"number\">" + std::to_string(value) + "</td></tr>";
  };
  std::string html = "<section class=\"card\"><table><tbody>" + row("Competitions open", open) +
                     row("Ended, winner not drawn", awaitingDraw) + row("Entries in all", entries) +
                     "</tbody></table>";
  if (awaitingDraw > 0) html += "<p><a href=\"/competitions\">Draw the winners of ended competitions</a></p>";
  html += "</section>";
  return HtmlReply(200, RenderPage(PageFrame{"Overview", ConsoleSection::Overview, &request.who}, html));
}

}  // namespace brisk::server
