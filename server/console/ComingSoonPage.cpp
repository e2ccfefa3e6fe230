// The coming-soon competitions: each with its vote total, and adding one (the checks of
// `admin add-coming-soon`).

#include "server/console/ConsolePages.h"

namespace brisk::server {
namespace {

// Serves both the plain page and a refused form. The caller gives the status and the problem, and
// an empty problem adds no note. The list is read anew each time, so a refusal shows current
// totals.
HttpReply Render(ConsoleServices& services, const ConsoleRequest& request, unsigned status, std::string_view problem) {
  auto list = services.store.ListComingSoon();
  if (!list) return UnavailablePage(request, list.Failure());
  // After a refused post the fields keep what the operator typed, escaped for the value attribute;
  // on a plain visit they are empty.
  const auto value = [&](std::string_view field) { return HtmlEscape(request.isPost ? request.form.Get(field) : ""); };
  std::string html = DoneNotice(request);
  html += "<section class=\"card\"><table><thead><tr><th>Name</th><th class=\"number\">Votes</th></tr></thead><tbody>";
  for (const ComingSoon& c : *list) {
    html += "<tr><td>" + HtmlEscape(c.name) + "</td><td class=\"number\">" + std::to_string(c.voteTotal) + "</td></tr>";
  }
  if (list->empty()) html += "<tr><td colspan=\"2\" class=\"muted\">Nothing is coming soon yet.</td></tr>";
  html += "</tbody></table></section><section class=\"card\"><h2>Add one</h2>"
          "<form method=\"post\" action=\"/coming-soon\">" + CsrfField(request.who) +
          "<label for=\"name\">Name, as the app's tiles show it</label><input id=\"name\" name=\"name\" value=\"" +
          value("name") + "\">" + (problem.empty() ? std::string() : ProblemNote(problem)) +
          "<label for=\"votes\">Starting votes</label><input id=\"votes\" name=\"votes\" inputmode=\"numeric\" value=\"" +
          value("votes") + "\"><button type=\"submit\">Add</button></form></section>";
  return HtmlReply(status, RenderPage(PageFrame{"Coming soon", ConsoleSection::ComingSoon, &request.who}, html));
}

}  // namespace

HttpReply ComingSoonPage(ConsoleServices& services, const ConsoleRequest& request) {
  if (!request.isPost) return Render(services, request, 200, {});
  const std::string name(request.form.Get("name"));
  // The votes go on as text, so a value that is not a number comes back as an ordinary refusal.
  auto added = services.admin.AddComingSoon(name, std::string(TrimmedField(request, "votes")));
  if (!added) {
    // A store that cannot be reached is not the operator's mistake, so it gets the unavailable
    // page; other errors return the form with status 422.
    if (added.Code() == ErrorCode::Unavailable) return UnavailablePage(request, added.Failure());
    return Render(services, request, 422, added.ErrorText());
  }
  // The dash is the log's "before" value, since a new entry replaces nothing.
  if (auto logged = services.operators.Record(request.who, "add coming soon", "-", *added); !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/coming-soon", ChangeMade::ComingSoonAdded);
}

}  // namespace brisk::server
