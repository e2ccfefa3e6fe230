/*
 * Maps the console's paths to page functions and stands between the router and those pages. A
 * guarded request passes through Guarded, which finds the session behind the cookie, parses the
 * form, compares the CSRF token on a POST and only then calls the page with a ConsoleRequest.
 * Login and Logout go round that path: the first has no session yet and hands out the cookie, the
 * second makes its own token check and clears it. Nothing is kept here between requests; sessions
 * are reached through services.operators, and each route holds a copy of the same set of
 * references.
 */
#include "server/console/Console.h"

#include <chrono>

#include "server/console/ConsolePages.h"
#include "server/console/SessionCookie.h"
#include "server/http/MultipartForm.h"

namespace brisk::server {
namespace {

namespace http = boost::beast::http;

// Copies no text: the result is valid only as long as the request it points into.
std::string_view ViewOf(boost::beast::string_view text) { return {text.data(), text.size()}; }

bool IsPost(const HttpRequest& request) { return request.method() == http::verb::post; }

// Must not outlive the request it was made from, because of the views in `files`.
struct ReceivedForm {
  protocol::UrlForm fields;
  std::vector<MultipartPart> files;  // view into the request's body
};

// The fields of a request: a GET's query, a POST's URL-encoded or multipart body (whose text
// parts join the fields and whose files are kept apart).
std::optional<ReceivedForm> FormOf(const HttpRequest& request) {
  if (!IsPost(request)) {
    const auto target = ViewOf(request.target());
    const auto query = target.find('?');
    // A target without '?' decodes as an empty query, not as an error. "/competitions?done=drawn"
    // hands "done=drawn" to the decoder.
    auto fields = protocol::UrlForm::Decode(query == std::string_view::npos ? std::string_view{} : target.substr(query + 1));
    if (!fields) return std::nullopt;
    return ReceivedForm{std::move(*fields), {}};
  }
  const auto type = ViewOf(request[http::field::content_type]);
  // Only the start is compared, since parameters such as a charset may follow the type.
  if (type.starts_with(protocol::kFormContentType)) {
    auto fields = protocol::UrlForm::Decode(request.body());
    if (!fields) return std::nullopt;
    return ReceivedForm{std::move(*fields), {}};
  }
  const auto boundary = MultipartBoundary(type);
  // A body that is neither URL-encoded nor multipart with a boundary ends here, and the caller
  // answers that it got no form.
  if (!boundary) return std::nullopt;
  auto parts = ParseMultipart(request.body(), *boundary);
  if (!parts) return std::nullopt;
  ReceivedForm form;
  for (auto& part : *parts) {
    if (part.IsFile()) {
      form.files.push_back(std::move(part));
    } else {
      // The bytes are a view into the body, so a text part is copied into a string of its own
      // before it joins the fields.
      form.fields.Add(part.name, std::string(part.bytes));
    }
  }
  return form;
}

// The frame gets no operator, because these refusals are also sent when no session was found.
HttpReply RefusalPage(unsigned status, std::string_view title, std::string_view why) {
  const PageFrame frame{title, ConsoleSection::None, nullptr};
  return HtmlReply(status, RenderPage(frame, ProblemNote(why) + "<p><a href=\"/login\">Log in</a></p>"));
}

// The e-mail is put back after a refusal so that it need not be typed again; the password field
// always comes back empty.
std::string LoginBody(std::string_view email, std::string_view problem) {
  std::string html = "<section class=\"card login\"><form method=\"post\" action=\"/login\">";
  if (!problem.empty()) html += ProblemNote(problem);
  html += "<label for=\"email\">E-mail</label><input id=\"email\" name=\"email\" type=\"email\" autocomplete=\"username\" "
          "required value=\"" + HtmlEscape(email) + "\">"
          "<label for=\"password\">Password</label><input id=\"password\" name=\"password\" type=\"password\" "
          "autocomplete=\"current-password\" required>"
          "<button type=\"submit\">Log in</button></form></section>";
  return html;
}

HttpReply LoginPage(unsigned status, std::string_view email, std::string_view problem) {
  return HtmlReply(status, RenderPage(PageFrame{"Log in", ConsoleSection::None, nullptr}, LoginBody(email, problem)));
}

// A page behind the guard: an operator's session, and on a POST the session's CSRF token.
HttpReply Guarded(ConsoleServices& services, const HttpRequest& request, const RequestContext& context,
                  const ConsolePage& page) {
  const auto token = CookieValue(request, kSessionCookieName);
  // Without a cookie there is nothing to look up, so the request counts as having no session and
  // the lookup is skipped.
  auto who = token ? services.operators.SessionOf(*token) : Lookup<ActingOperator>::NotFound();
  // Tested before IsNotFound so that a database outage gives 503 and does not send a logged-in
  // operator to the login page.
  if (who.Failed()) return RefusalPage(503, "Try again shortly", "The database could not be reached.");
  if (who.IsNotFound()) {
    // A GET can simply be sent to log in. A POST is answered with a page instead, so that the
    // operator learns the change was not made.
    if (!IsPost(request)) return SeeOther("/login");
    return RefusalPage(403, "Log in first", "Your session has ended or was never opened, so nothing was changed.");
  }
  // Parsed only after the session is known, so a request without one costs no form parsing here.
  const auto form = FormOf(request);
  if (!form) return RefusalPage(400, "Not a form", "The request did not carry a form the console reads.");
  // Only a POST is checked, so a page must change nothing on a GET. A page registered for both
  // methods has to tell them apart by isPost.
  if (IsPost(request) && !Operators::CsrfTokenMatches(*token, form->fields.Get("csrf"))) {
    return RefusalPage(403, "This form has expired",
                       "The form did not carry this session's token, so nothing was changed. Reload the page and try "
                       "again.");
  }
  // Holds references to the local form and session record, so a page must not keep the
  // ConsoleRequest, or views into it, after it returns.
  const ConsoleRequest console{request, context, form->fields, form->files, who.Record(), IsPost(request)};
  return page(services, console);
}

// Answers a GET with the empty form and a POST with a try at logging in. An unreachable database
// gives 503 and a refused login 401, both with the e-mail kept.
HttpReply Login(ConsoleServices& services, const HttpRequest& request, const RequestContext& context) {
  if (!IsPost(request)) return LoginPage(200, {}, {});
  const auto form = FormOf(request);
  if (!form) return LoginPage(400, {}, "Give your e-mail and password.");
  const auto email = form->fields.Get("email");
  auto login = services.operators.LogIn(email, form->fields.Get("password"), context.peerAddress);
  if (!login) return LoginPage(503, email, "The database could not be reached; try again shortly.");
  // A login without a token is a completed check that said no, unlike the failure above, where no
  // answer came. The reply carries the hold time that LogIn chose for the refusal.
  if (!login->token) {
    auto reply = LoginPage(401, email, "That e-mail and password do not match an operator.");
    reply.hold = std::chrono::seconds(login->refusalHoldSeconds);
    return reply;
  }
  auto reply = SeeOther("/");
  // The cookie is built knowing whether the request came over TLS; Logout passes the same fact
  // when it clears the cookie.
  reply.headers.emplace_back("Set-Cookie", SessionCookie(*login->token, CameOverTls(request, context)));
  return reply;
}

// Compares the token with the cookie itself and does not look the session up first, so it is
// registered without the guard.
HttpReply Logout(ConsoleServices& services, const HttpRequest& request, const RequestContext& context) {
  const auto token = CookieValue(request, kSessionCookieName);
  const auto form = FormOf(request);
  // The order protects the dereferences: the token and the form are used only once both are known
  // to exist.
  if (!token || !form || !Operators::CsrfTokenMatches(*token, form->fields.Get("csrf"))) {
    return RefusalPage(403, "This form has expired", "The form did not carry this session's token.");
  }
  // The cookie is cleared only after the session has ended. On a failure the browser keeps it, so
  // the operator can try again.
  if (auto ended = services.operators.LogOut(*token); !ended) {
    return RefusalPage(503, "Try again shortly", "The database could not be reached.");
  }
  auto reply = SeeOther("/login");
  reply.headers.emplace_back("Set-Cookie", ClearedSessionCookie(CameOverTls(request, context)));
  return reply;
}

using RequestPage = HttpReply (*)(ConsoleServices&, const HttpRequest&, const RequestContext&);

// Captures its own copy of `services`, but the members are references, so every route works on the
// same objects. The lambda is mutable because the page takes a non-const reference.
Route PageRoute(HttpMethod method, HandlerCost cost, ConsoleServices services, RequestPage page) {
  return Route{method, cost, {}, {}, [services, page](const HttpRequest& request, const RequestContext& context) mutable {
                 return page(services, request, context);
               }};
}

// Wraps a page so that it can be reached only through Guarded. The cost is Write for each of them,
// also for those that only show something.
Route GuardedRoute(HttpMethod method, ConsoleServices services, ConsolePage page) {
  return Route{method, HandlerCost::Write, {}, {},
               [services, page = std::move(page)](const HttpRequest& request, const RequestContext& context) mutable {
                 return Guarded(services, request, context, page);
               }};
}

}  // namespace

void RegisterConsole(Router& router, ConsoleServices services) {
  router.Add("/console.css", Route{HttpMethod::Get, HandlerCost::Light, {}, {},
                                   [](const HttpRequest&, const RequestContext&) { return StylesheetReply(); }});
  // Logging in checks a password, which runs on the hashing workers.
  router.Add("/login", PageRoute(HttpMethod::GetOrPost, HandlerCost::Heavy, services, Login));
  router.Add("/logout", PageRoute(HttpMethod::Post, HandlerCost::Write, services, Logout));
  // From here on each page is behind the guard. A new page that changes something must be
  // registered for POST, since that is the method whose token Guarded checks.
  router.Add("/", GuardedRoute(HttpMethod::Get, services, OverviewPage));
  router.Add("/competitions", GuardedRoute(HttpMethod::Get, services, CompetitionsPage));
  router.Add("/competitions/new", GuardedRoute(HttpMethod::Get, services, NewCompetitionPage));
  router.Add("/competitions/add", GuardedRoute(HttpMethod::Post, services, AddCompetitionForm));
  router.Add("/competitions/picture", GuardedRoute(HttpMethod::Post, services, ReplacePictureForm));
  router.Add("/competitions/draw", GuardedRoute(HttpMethod::Post, services, DrawWinnerForm));
  router.Add("/competitions/draw-record", GuardedRoute(HttpMethod::Get, services, DrawRecordPage));
  router.Add("/players", GuardedRoute(HttpMethod::Get, services, PlayersPage));
  router.Add("/player", GuardedRoute(HttpMethod::Get, services, PlayerPage));
  router.Add("/player/adjust", GuardedRoute(HttpMethod::Post, services, AdjustWalletForm));
  router.Add("/player/end-sessions", GuardedRoute(HttpMethod::Post, services, EndSessionsForm));
  router.Add("/coming-soon", GuardedRoute(HttpMethod::GetOrPost, services, ComingSoonPage));
  router.Add("/ads", GuardedRoute(HttpMethod::GetOrPost, services, HouseAdsPage));
  router.Add("/ads/active", GuardedRoute(HttpMethod::Post, services, AdActiveForm));
  router.Add("/notifications", GuardedRoute(HttpMethod::GetOrPost, services, NotificationsPage));
  router.Add("/audit", GuardedRoute(HttpMethod::Get, services, AuditPage));
}

}  // namespace brisk::server
