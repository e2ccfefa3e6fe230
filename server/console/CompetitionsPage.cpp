// The competitions: each with its state and entries, and the draw of an ended one's winner.

#include "server/console/ConsolePages.h"

namespace brisk::server {
namespace {

// Says where a refusal is shown: an id of 0 puts the text above the table, another id puts it in
// that competition's row. The default value, with id 0 and no text, shows nothing above the table
// and matches no row as long as competition ids are positive, which DrawWinnerForm also demands.
struct DrawProblem {
  CompetitionId id = 0;
  std::string text;
};

std::string DrawRecordLink(const Competition& competition) {
  return " <a href=\"/competitions/draw-record?id=" + std::to_string(competition.id) + "\">draw record</a>";
}

// The order of the tests matters: a winner is reported first, then a draw that found no entries,
// and only an undrawn competition is judged by its date.
std::string StateCell(const Competition& competition, const std::string& nowLocal) {
  if (competition.winnerHandle) {
    return "<span class=\"state-drawn\">won by " + HtmlEscape(*competition.winnerHandle) + "</span>" +
           DrawRecordLink(competition);
  }
  if (competition.drawn) return "<span class=\"state-drawn\">no entries</span>" + DrawRecordLink(competition);
  // Both dates are compared as text, so they must share one format in which alphabetical order is
  // time order. A competition whose end equals the current time is already ended.
  if (competition.endDate > nowLocal) return "<span class=\"state-open\">open</span>";
  return "<span class=\"state-ended\">ended</span>";
}

std::string DrawCell(const Competition& competition, const std::string& nowLocal, const ActingOperator& who,
                     const DrawProblem& problem) {
  std::string html;
  // Uses the opposite of StateCell's open test on the same nowLocal, so the button appears just in
  // the rows marked "ended". The picture form below is there in every state.
  if (!competition.drawn && competition.endDate <= nowLocal) {
    html += "<form class=\"inline\" method=\"post\" action=\"/competitions/draw\">" + CsrfField(who) +
            "<input type=\"hidden\" name=\"id\" value=\"" + std::to_string(competition.id) +
            "\"><button type=\"submit\">Draw the winner</button></form>";
  }
  html += "<form method=\"post\" action=\"/competitions/picture\" enctype=\"multipart/form-data\">" + CsrfField(who) +
          "<input type=\"hidden\" name=\"id\" value=\"" + std::to_string(competition.id) +
          "\"><input name=\"picture\" type=\"file\" accept=\"image/png,image/jpeg\" aria-label=\"New picture for " +
          HtmlEscape(competition.name) + "\"><button type=\"submit\">Replace the picture</button></form>";
  if (problem.id == competition.id) html += ProblemNote(problem.text);
  return html;
}

// Serves both the plain page and a refused draw, which differ only in status and problem. A failed
// read of the list replaces the whole page, whatever status was asked for.
HttpReply Render(ConsoleServices& services, const ConsoleRequest& request, unsigned status, const DrawProblem& problem) {
  auto competitions = services.store.ListCompetitions();
  if (!competitions) return UnavailablePage(request, competitions.Failure());
  // Read once, so that the state and the button of each row are judged at the same moment.
  const auto nowLocal = services.clock.NowLocal();
  std::string html = DoneNotice(request) + "<p><a href=\"/competitions/new\">Add a competition</a></p>";
  if (problem.id == 0 && !problem.text.empty()) html += ProblemNote(problem.text);
  html += "<section class=\"card\"><table><thead><tr><th class=\"number\">Id</th><th>Name</th><th>Ends</th>"
          "<th class=\"number\">Tickets</th><th class=\"number\">Entries</th><th>State</th><th></th></tr></thead><tbody>";
  for (const auto& [c, entryCount] : *competitions) {
    html += "<tr><td class=\"number\">" + std::to_string(c.id) + "</td><td>" + HtmlEscape(c.name) + "</td><td>" +
            HtmlEscape(c.endDate) + "</td><td class=\"number\">" + std::to_string(c.ticketAmount) +
            "</td><td class=\"number\">" + std::to_string(entryCount) + "</td><td>" + StateCell(c, nowLocal) +
            "</td><td>" + DrawCell(c, nowLocal, request.who, problem) + "</td></tr>";
  }
  if (competitions->empty()) html += "<tr><td colspan=\"7\" class=\"muted\">No competitions yet.</td></tr>";
  html += "</tbody></table></section>";
  return HtmlReply(status, RenderPage(PageFrame{"Competitions", ConsoleSection::Competitions, &request.who}, html));
}

}  // namespace

HttpReply CompetitionsPage(ConsoleServices& services, const ConsoleRequest& request) {
  return Render(services, request, 200, {});
}

// Checks the id, draws, writes the operator log and then redirects. A refusal is shown on the list
// again with 422, while an unreachable database gets its own 503 page.
HttpReply DrawWinnerForm(ConsoleServices& services, const ConsoleRequest& request) {
  const auto id = WholeNumber(request.form.Get("id"));
  if (!id || *id <= 0) return Render(services, request, 422, DrawProblem{0, "Choose a competition to draw."});
  auto drawn = services.admin.DrawWinner(*id);
  if (!drawn) {
    if (drawn.Code() == ErrorCode::Unavailable) return UnavailablePage(request, drawn.Failure());
    return Render(services, request, 422, DrawProblem{*id, drawn.ErrorText()});
  }
  const std::string which = "competition " + std::to_string(*id);
  // Logged only after the draw, because the entry needs the result: "no winner" stands for the
  // state before and *drawn for the state after.
  if (auto logged = services.operators.Record(request.who, "draw winner", which + ": no winner", *drawn); !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  // A redirect instead of a page, so that reloading the browser does not post the draw again.
  return AfterChange("/competitions", ChangeMade::WinnerDrawn);
}

}  // namespace brisk::server
