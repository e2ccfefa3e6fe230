// What the console's pages share: numbers from forms, the notices of a change, the page for a
// database out of reach.

#include <array>
#include <charconv>

#include "server/console/ConsolePages.h"
#include "server/domain/TextRules.h"

namespace brisk::server {
namespace {

// Ties a change to the short code that travels in the redirect's query and to the sentence shown
// for it.
struct DoneText {
  ChangeMade change;
  std::string_view code;
  std::string_view notice;
};

// Codes must differ, as DoneNotice stops at the first match, and each change may have one row
// only, as AfterChange appends for every match. ChangeMade::None has no row and so adds nothing to
// a path.
constexpr std::array kDoneTexts = {
    DoneText{ChangeMade::CompetitionAdded, "added", "The competition is added; players see it on their next refresh."},
    DoneText{ChangeMade::PictureReplaced, "picture", "The picture is replaced; players fetch it on their next refresh."},
    DoneText{ChangeMade::WinnerDrawn, "drawn", "The winner is drawn."},
    DoneText{ChangeMade::WalletAdjusted, "adjusted", "The wallet is adjusted; the ledger keeps the reason."},
    DoneText{ChangeMade::NotificationSent, "sent", "The notification is queued; the apps holding their channel open get it within a second."},
    DoneText{ChangeMade::ComingSoonAdded, "soon", "The coming-soon competition is added."},
    DoneText{ChangeMade::AdAdded, "ad", "The house ad is added and active."},
    DoneText{ChangeMade::AdSwitched, "switched", "The house ad is switched; the apps see it when they next ask."},
    DoneText{ChangeMade::SessionsEnded, "ended", "The player's sessions are ended; the app asks them to log in again."},
};

}  // namespace

// std::from_chars takes a minus but no plus, so one leading plus is removed first. "+5" gives 5
// and "-3" gives -3; callers that need a positive number test for it themselves.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing `end` with the end of the text refuses trailing characters such as the "a" of "12a".
  // An empty text, a lone "+" and a number too large for 64 bits give nullopt too.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

HttpReply UnavailablePage(const ConsoleRequest& request, const Error& error) {
  const PageFrame frame{"Try again shortly", ConsoleSection::None, &request.who};
  return HtmlReply(503, RenderPage(frame, ProblemNote("The database could not be reached, so nothing was changed (" +
                                                      error.text + ").")));
}

// The code is only compared with the table and never written out; an unknown one gives an empty
// string.
std::string DoneNotice(const ConsoleRequest& request) {
  const auto code = request.form.Get("done");
  for (const auto& text : kDoneTexts) {
    if (text.code == code) return "<p class=\"notice\" role=\"status\">" + std::string(text.notice) + "</p>";
  }
  return {};
}

// Picks the separator by whether a query is there already: "/ads" becomes "/ads?done=ad", and
// "/player?id=7" becomes "/player?id=7&done=adjusted".
HttpReply AfterChange(std::string path, ChangeMade change) {
  for (const auto& text : kDoneTexts) {
    if (text.change == change) path += (path.find('?') == std::string::npos ? "?done=" : "&done=") + std::string(text.code);
  }
  return SeeOther(std::move(path));
}

std::string_view TrimmedField(const ConsoleRequest& request, std::string_view name) {
  return TrimSpaces(request.form.Get(name));
}

// The first match wins, and the pointer is valid only as long as the request's files. A part
// without content is still returned, so callers check its bytes.
const MultipartPart* UploadedFile(const ConsoleRequest& request, std::string_view name) {
  for (const auto& part : request.files) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

// Escapes the text itself, so callers pass plain text; markup in it would show as characters.
std::string ProblemNote(std::string_view text) {
  return "<p class=\"error\" role=\"alert\">" + HtmlEscape(text) + "</p>";
}

}  // namespace brisk::server
