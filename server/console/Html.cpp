/*
 * Builds the console's HTML as strings and wraps it in replies with fitting headers. A page
 * handler joins its own markup, passes it through RenderPage, which adds the header, the title
 * and, for a logged-in operator, the menu, and hands the result to HtmlReply. Values are escaped
 * where they enter the markup, so a finished body is added as it stands. HtmlReply and SeeOther
 * share one set of headers, while the stylesheet sets its own because browsers may keep it.
 * Nothing is remembered between calls.
 */
#include "server/console/Html.h"

#include <array>

#include "server/domain/Operators.h"

namespace brisk::server {
namespace {

// Menu writes path and label without HtmlEscape, so neither may hold characters that mean
// something in HTML.
struct SectionLink {
  ConsoleSection section;
  std::string_view path;
  std::string_view label;
};

// The menu follows the order here, not the enum's. ConsoleSection::None has no entry, so a page
// left at None marks no link as current.
constexpr std::array kSections = {
    SectionLink{ConsoleSection::Overview, "/", "Overview"},
    SectionLink{ConsoleSection::Competitions, "/competitions", "Competitions"},
    SectionLink{ConsoleSection::Players, "/players", "Players"},
    SectionLink{ConsoleSection::ComingSoon, "/coming-soon", "Coming soon"},
    SectionLink{ConsoleSection::HouseAds, "/ads", "House ads"},
    SectionLink{ConsoleSection::Notifications, "/notifications", "Notifications"},
    SectionLink{ConsoleSection::Audit, "/audit", "Audit"},
};

// Class names here are used by the page handlers, so renaming one means changing their markup too.
// A button directly inside a form that is not inline becomes a block; buttons inside a div, such
// as .actions, escape that rule and stay side by side.
constexpr std::string_view kStylesheet = R"css(
:root { --ink: #1d2433; --muted: #5b6478; --accent: #e4572e; --paper: #fbf8f3; --card: #fff; --line: #e3ddd2;
        --good: #2e7d4f; --bad: #b3261e; font-family: system-ui, sans-serif; color: var(--ink); }
* { box-sizing: border-box; }
body { margin: 0; background: var(--paper); line-height: 1.45; }
header { background: var(--ink); color: #fff; padding: 0.6rem 1rem; display: flex; flex-wrap: wrap; gap: 0.5rem 1.2rem;
         align-items: center; }
header .brand { font-weight: 700; letter-spacing: 0.02em; margin-right: auto; }
header .brand span { color: var(--accent); }
nav a { color: #fff; text-decoration: none; padding: 0.3rem 0.6rem; border-radius: 0.4rem; }
nav a[aria-current] { background: var(--accent); }
header form { margin: 0; }
header button { background: transparent; color: #fff; border: 1px solid #fff6; }
header .muted { color: #c9cfdb; }
a { color: var(--accent); }
section.card > h2:first-child { margin-top: 0; }
form:not(.inline) > button { display: block; }
main { max-width: 68rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.5rem; margin: 0.5rem 0 1rem; }
h2 { font-size: 1.15rem; margin: 1.5rem 0 0.5rem; }
section.card { background: var(--card); border: 1px solid var(--line); border-radius: 0.6rem; padding: 1rem;
               margin-bottom: 1rem; overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-size: 0.95rem; }
th, td { text-align: left; padding: 0.4rem 0.5rem; border-bottom: 1px solid var(--line); vertical-align: top; }
th { color: var(--muted); font-weight: 600; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; }
label { display: block; font-weight: 600; margin: 0.6rem 0 0.2rem; }
input, textarea, select { font: inherit; padding: 0.45rem 0.55rem; border: 1px solid var(--line); border-radius: 0.4rem;
                          width: 100%; max-width: 28rem; background: #fff; }
button { font: inherit; padding: 0.45rem 0.9rem; border-radius: 0.4rem; border: 0; background: var(--accent);
         color: #fff; cursor: pointer; margin-top: 0.6rem; }
form.inline { display: inline; }
form.inline button { margin: 0; padding: 0.25rem 0.7rem; }
.error { color: var(--bad); font-weight: 600; margin: 0.2rem 0; }
.notice { color: var(--good); font-weight: 600; }
.muted { color: var(--muted); }
code.digest { font-size: 0.85rem; overflow-wrap: anywhere; }
.state-open { color: var(--good); } .state-ended { color: var(--muted); } .state-drawn { color: var(--accent); }
.login { max-width: 24rem; margin: 3rem auto; }
.actions button + button { margin-left: 0.5rem; }
.notification { max-width: 22rem; background: #f1efe9; border-radius: 0.9rem; padding: 0.7rem 0.9rem; }
.notification p { margin: 0.1rem 0; }
.notification .app { color: var(--muted); font-size: 0.8rem; }
.notification .title { font-weight: 700; }
.charts { display: grid; grid-template-columns: repeat(auto-fit, minmax(20rem, 1fr)); gap: 1rem; }
.charts h2 { grid-column: 1 / -1; }
figure.chart { margin: 0; }
figure.chart > svg { width: 100%; height: auto; display: block; }
figcaption { font-weight: 600; margin-bottom: 0.3rem; }
.key { font-weight: 400; color: var(--muted); font-size: 0.85rem; margin-left: 0.5rem; }
.key svg { width: 0.7rem; height: 0.7rem; margin-right: 0.25rem; vertical-align: -1px; display: inline-block; }
@media (max-width: 40rem) { th, td { padding: 0.3rem; font-size: 0.9rem; } main { padding: 0.6rem; } }
)css";

// Needs frame.who to be set, since it is dereferenced below; RenderPage calls this only after
// checking it.
std::string Menu(const PageFrame& frame) {
  std::string html = "<nav>";
  for (const auto& link : kSections) {
    html += "<a href=\"" + std::string(link.path) + "\"";
    // The stylesheet colours the link by this attribute, and screen readers announce it as the
    // current page.
    if (link.section == frame.section) html += " aria-current=\"page\"";
    html += ">" + std::string(link.label) + "</a>";
  }
  html += "</nav>";
  // Logging out is a POST with the operator's token, like the other forms that change something,
  // so it is a button and not a link.
  html += "<form method=\"post\" action=\"/logout\">" + CsrfField(*frame.who) + "<span class=\"muted\">" +
          HtmlEscape(frame.who->email) + "</span> <button type=\"submit\">Log out</button></form>";
  return html;
}

// Adds to the headers already there, so a reply must not come with its own Cache-Control; that is
// why StylesheetReply does without this.
HttpReply WithPageHeaders(HttpReply reply) {
  reply.headers.emplace_back("Cache-Control", "no-store");
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  reply.headers.emplace_back("X-Frame-Options", "DENY");
  reply.headers.emplace_back("Referrer-Policy", "same-origin");
  // With default-src 'none' no script runs, and styles come only from this server's own
  // stylesheet: a style element or style attribute put into a page would be ignored by the
  // browser.
  reply.headers.emplace_back("Content-Security-Policy",
                             "default-src 'none'; style-src 'self'; img-src 'self' data:; form-action 'self'; "
                             "frame-ancestors 'none'; base-uri 'none'");
  return reply;
}

}  // namespace

// Goes through the text once, so the & of an entity just written is not escaped again: a<b & c
// becomes a&lt;b &amp; c. Text that is already escaped would be escaped twice, so call it once for
// each value.
std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  // Enough when nothing needs escaping; otherwise the string grows as entities are added.
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string RenderPage(const PageFrame& frame, std::string_view body) {
  std::string html =
      "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" + HtmlEscape(frame.title) + " · Brisklane console</title>"
      "<link rel=\"stylesheet\" href=\"/console.css\"></head><body><header>"
      "<div class=\"brand\">Brisk<span>lane</span> console</div>";
  // The login page has no operator, so it gets the header without sections or logout.
  if (frame.who) html += Menu(frame);
  html += "</header><main><h1>" + HtmlEscape(frame.title) + "</h1>";
  // Added without escaping: callers must already have escaped each value inside body.
  html += body;
  html += "</main></body></html>\n";
  return html;
}

std::string CsrfField(const ActingOperator& who) {
  return "<input type=\"hidden\" name=\"csrf\" value=\"" + HtmlEscape(who.csrfToken) + "\">";
}

HttpReply HtmlReply(unsigned status, std::string html) {
  HttpReply reply = TextReply(status, std::move(html));
  // Replaces the type TextReply set; with nosniff the browser goes by this type alone.
  reply.contentType = "text/html; charset=utf-8";
  return WithPageHeaders(std::move(reply));
}

// A 303 makes the browser fetch the location with GET, so reloading the page that follows does not
// send the form again.
HttpReply SeeOther(std::string location) {
  HttpReply reply = TextReply(303, "");
  reply.headers.emplace_back("Location", std::move(location));
  return WithPageHeaders(std::move(reply));
}

HttpReply StylesheetReply() {
  HttpReply reply = TextReply(200, std::string(kStylesheet));
  reply.contentType = "text/css; charset=utf-8";
  // A browser may go on using its copy for an hour, so changed styles can take that long to show.
  reply.headers.emplace_back("Cache-Control", "max-age=3600");
  reply.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return reply;
}

}  // namespace brisk::server
