// Notifications: one to a player or one to all, with a preview of how the app shows it; the
// same checks as `admin send-notification`, and the running servers relay it within a second.

#include "server/console/ConsolePages.h"
#include "server/domain/TextRules.h"

namespace brisk::server {
namespace {

// A default one has an empty field, which matches none of the inputs, so Render shows no note.
struct NoteProblem {
  std::string field;  // "title", "body", "player" or "competition"
  std::string text;
};

// Picks the input to put the note beside from the first words of SendNotification's message.
// Whatever matches none of these beginnings lands beside the player field, so rewording those
// messages moves the notes.
std::string FieldOf(const std::string& message) {
  if (message.starts_with("the title")) return "title";
  if (message.starts_with("the body")) return "body";
  if (message.starts_with("no competition")) return "competition";
  return "player";
}

// How the notification shows on a phone: its title over its text.
std::string Preview(std::string_view title, std::string_view body) {
  // Both values are the operator's raw form text, so they are escaped here.
  return "<section class=\"card\"><h2>Preview</h2><div class=\"notification\"><p class=\"app\">Brisklane · now</p>"
         "<p class=\"title\">" + HtmlEscape(title) + "</p><p>" + HtmlEscape(body) + "</p></div></section>";
}

// Draws the form for each outcome short of success: empty on a first visit, filled again after a
// preview or a rejected send.
HttpReply Render(const ConsoleRequest& request, unsigned status, const NoteProblem& problem, bool preview) {
  // Only a POST fills the fields again; values in the address of a GET are ignored.
  const auto value = [&](std::string_view field) { return HtmlEscape(request.isPost ? request.form.Get(field) : ""); };
  const auto noteFor = [&](std::string_view field) {
    return problem.field == field ? ProblemNote(problem.text) : std::string();
  };
  std::string html = DoneNotice(request);
  // Preview comes before Send because browsers use a form's first submit button when Enter is
  // pressed in an input, so Enter does not send. The maxlength limits apply only in the browser.
  html += "<section class=\"card\"><form method=\"post\" action=\"/notifications\">" + CsrfField(request.who) +
          "<label for=\"title\">Title (at most 120 characters)</label><input id=\"title\" name=\"title\" maxlength=\"120\" "
          "value=\"" + value("title") + "\">" + noteFor("title") +
          "<label for=\"body\">Text (at most 500 characters)</label><textarea id=\"body\" name=\"body\" rows=\"3\" "
          "maxlength=\"500\">" + value("body") + "</textarea>" + noteFor("body") +
          "<label for=\"player\">To the player with the id (empty: every player)</label><input id=\"player\" "
          "name=\"player\" inputmode=\"numeric\" value=\"" + value("player") + "\">" + noteFor("player") +
          "<label for=\"competition\">The competition it announces, by id (optional; tapping the notification opens "
          "it)</label><input id=\"competition\" name=\"competition\" inputmode=\"numeric\" value=\"" +
          value("competition") + "\">" + noteFor("competition") +
          "<div class=\"actions\"><button type=\"submit\" name=\"action\" value=\"preview\">Preview</button>"
          "<button type=\"submit\" name=\"action\" value=\"send\">Send</button></div></form></section>";
  if (preview) html += Preview(request.form.Get("title"), request.form.Get("body"));
  return HtmlReply(status, RenderPage(PageFrame{"Notifications", ConsoleSection::Notifications, &request.who}, html));
}

}  // namespace

HttpReply NotificationsPage(ConsoleServices& services, const ConsoleRequest& request) {
  if (!request.isPost) return Render(request, 200, {}, false);
  // Only the exact value "send" goes further; a missing or other action just shows the preview.
  if (request.form.Get("action") != "send") return Render(request, 200, {}, true);
  NotificationInput input{std::string(request.form.Get("title")), std::string(request.form.Get("body")), std::nullopt};
  const auto playerText = TrimSpaces(request.form.Get("player"));
  // An empty field leaves input.player unset, which addresses every player. Text that is no id
  // must therefore be refused and not taken as empty: "abc", "0" and "-3" all get the 422.
  if (!playerText.empty()) {
    const auto id = WholeNumber(playerText);
    if (!id || *id <= 0) return Render(request, 422, {"player", "Give a player's id, or leave it empty for all."}, true);
    input.player = *id;
  }
  const auto competitionText = TrimSpaces(request.form.Get("competition"));
  if (!competitionText.empty()) {
    const auto id = WholeNumber(competitionText);
    if (!id || *id <= 0) return Render(request, 422, {"competition", "Give a competition's id, or leave it empty."}, true);
    input.competition = *id;
  }
  auto sent = services.admin.SendNotification(input);
  // Unavailable gets its own page; other failures are about the input, so the form returns with
  // what was typed and the message beside its field.
  if (!sent) {
    if (sent.Code() == ErrorCode::Unavailable) return UnavailablePage(request, sent.Failure());
    return Render(request, 422, {FieldOf(sent.ErrorText()), sent.ErrorText()}, true);
  }
  // Comes after the send because the entry begins with what the send returned. The title follows,
  // and the text after " / " only when there is any.
  if (auto logged = services.operators.Record(request.who, "send notification", "-",
                                              *sent + ": " + input.title + (input.body.empty() ? "" : " / " + input.body));
      !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/notifications", ChangeMade::NotificationSent);
}

}  // namespace brisk::server
