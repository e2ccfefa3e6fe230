// A competition's draw record as the operators check it: the commitment published before the
// draw, and once drawn the seed, the hash of the entry list, the winning line and the winner.

#include "server/console/ConsolePages.h"

namespace brisk::server {
namespace {

// Puts valueHtml in as it stands, so callers must escape any text in it first.
std::string Row(std::string_view label, const std::string& valueHtml) {
  return "<tr><th>" + std::string(label) + "</th><td>" + valueHtml + "</td></tr>";
}

// Digests and seeds are long runs of hexadecimal digits, broken anywhere on a narrow screen.
std::string Digest(const std::string& text) {
  if (text.empty()) return "<span class=\"muted\">none</span>";
  return "<code class=\"digest\">" + HtmlEscape(text) + "</code>";
}

// Needs both the handle and the winning line; if either is absent the cell says there was no
// winner. The handle sits in a bdi element so that right-to-left letters in it do not reorder the
// text around it.
std::string WinnerCell(const DrawRecord& record) {
  if (!record.winnerHandle || !record.winningLine) return "<span class=\"muted\">no entries, no winner</span>";
  std::string html = "<bdi>" + HtmlEscape(*record.winnerHandle) + "</bdi>";
  const auto line = static_cast<std::size_t>(*record.winningLine);
  if (*record.winningLine >= 0 && line < record.entrants.size()) {
    const auto player = std::to_string(record.entrants[line]);
    html += " (<a href=\"/player?id=" + player + "\">player " + player + "</a>)";
  }
  return html;
}

// Writes the rows known before the draw first, then either stops there or adds the results.
std::string RecordTable(const Competition& competition, const DrawRecord& record) {
  std::string html = "<section class=\"card\"><h2>" + HtmlEscape(competition.name) + "</h2><table><tbody>" +
                     Row("Competition", std::to_string(competition.id)) + Row("Ends", HtmlEscape(competition.endDate)) +
                     Row("Commitment", Digest(record.commitment));
  // Returns before the seed is read, so an undrawn competition's page cannot contain it, even if
  // the record holds one.
  if (!record.drawn) {
    return html + Row("Seed", "<span class=\"muted\">kept secret until the draw</span>") +
           "</tbody></table><p class=\"muted\">Not drawn yet.</p></section>";
  }
  html += Row("Seed", Digest(record.seed)) + Row("Entries", std::to_string(record.entrants.size())) +
          Row("Entry list hash", Digest(record.listHash)) +
          Row("Winning line", record.winningLine ? std::to_string(*record.winningLine) : std::string("-")) +
          Row("Winner", WinnerCell(record));
  return html + "</tbody></table></section>";
}

}  // namespace

// Reads the competition for its name and end and the draw record for the rest; both must be there
// for the table to be shown.
HttpReply DrawRecordPage(ConsoleServices& services, const ConsoleRequest& request) {
  const PageFrame frame{"Draw record", ConsoleSection::Competitions, &request.who};
  const auto back = std::string("<p><a href=\"/competitions\">All competitions</a></p>");
  const auto id = WholeNumber(request.form.Get("id"));
  // A missing, malformed or non-positive id is answered before the store is asked.
  if (!id || *id <= 0) return HtmlReply(404, RenderPage(frame, ProblemNote("No competition was named.") + back));
  auto competition = services.store.FindCompetition(*id);
  if (!competition) return UnavailablePage(request, competition.Failure());
  auto record = services.store.FindDrawRecord(*id);
  if (!record) return UnavailablePage(request, record.Failure());
  // Two levels are told apart: the tests above ask whether the lookup worked, this one whether it
  // found anything. They must come first, as the inner value may be read only from a lookup that
  // worked.
  if (!*competition || !*record) {
    return HtmlReply(404, RenderPage(frame, ProblemNote("There is no competition " + std::to_string(*id) + ".") + back));
  }
  return HtmlReply(200, RenderPage(frame, back + RecordTable(**competition, **record)));
}

}  // namespace brisk::server
