// The players: a search by e-mail or name, and one player's wallet, ledger and sessions, with
// the operator's adjustment and the end of every session.

#include "server/console/ConsolePages.h"
#include "server/domain/TextRules.h"
#include "server/store/LedgerReason.h"

namespace brisk::server {
namespace {

constexpr std::int64_t kSearchResults = 50;

// The field decides where AdjustForm shows the text: beside the input of that name, or above them
// all.
struct AdjustProblem {
  std::string field;  // "tickets", "coins", "reason", or empty for the form as a whole
  std::string text;
};

// Gives both sides of an audit entry the same form, so they compare at a glance: 3 and 250 become
// "tickets 3, coins 250".
std::string Totals(std::int64_t tickets, std::int64_t coins) {
  return "tickets " + std::to_string(tickets) + ", coins " + std::to_string(coins);
}

// A GET form, so the search stands in the address and can be reloaded; it changes nothing and
// carries no CsrfField.
std::string SearchForm(std::string_view text) {
  return "<section class=\"card\"><form method=\"get\" action=\"/players\"><label for=\"q\">E-mail or name</label>"
         "<input id=\"q\" name=\"q\" type=\"search\" value=\"" + HtmlEscape(text) +
         "\"><button type=\"submit\">Search</button></form></section>";
}

std::string NoteFor(const AdjustProblem& problem, std::string_view field) {
  return problem.field == field ? ProblemNote(problem.text) : std::string();
}

// The hidden id tells AdjustWalletForm which player is meant. After a rejected POST the inputs
// keep what was typed; on a GET they are empty.
std::string AdjustForm(const Player& player, const ConsoleRequest& request, const AdjustProblem& problem) {
  const auto value = [&](std::string_view field) { return HtmlEscape(request.isPost ? request.form.Get(field) : ""); };
  return "<section class=\"card\"><h2>Adjust the wallet</h2><form method=\"post\" action=\"/player/adjust\">" +
         CsrfField(request.who) + "<input type=\"hidden\" name=\"id\" value=\"" + std::to_string(player.id) + "\">" +
         NoteFor(problem, "") +
         "<label for=\"tickets\">Tickets to add (negative to take)</label>"
         "<input id=\"tickets\" name=\"tickets\" inputmode=\"numeric\" value=\"" + value("tickets") + "\">" +
         NoteFor(problem, "tickets") +
         "<label for=\"coins\">Coins to add (negative to take)</label>"
         "<input id=\"coins\" name=\"coins\" inputmode=\"numeric\" value=\"" + value("coins") + "\">" +
         NoteFor(problem, "coins") +
         "<label for=\"reason\">Reason, as the ledger keeps it</label>"
         "<input id=\"reason\" name=\"reason\" maxlength=\"200\" value=\"" + value("reason") + "\">" +
         NoteFor(problem, "reason") + "<button type=\"submit\">Adjust</button></form></section>";
}

std::string LedgerTable(const std::vector<LedgerEntry>& entries) {
  std::string html = "<section class=\"card\"><h2>Ledger</h2><table><thead><tr><th>When</th><th>Reason</th><th>Note</th>"
                     "<th class=\"number\">Tickets</th><th class=\"number\">Coins</th><th>Request</th></tr></thead><tbody>";
  for (const LedgerEntry& e : entries) {
    // The reason is worked out from the stored reason, the script and the change in tickets, which
    // is negative when tickets were taken: 5 to 3 gives -2. A row that fits no reason is still
    // listed, as "unknown".
    const auto reason = ReasonOfRow(e.reason, e.script, e.newTickets - e.oldTickets);
    html += "<tr><td>" + HtmlEscape(Clock::LocalText(e.changedAt)) + "</td><td>" +
            HtmlEscape(reason ? LedgerReasonName(*reason) : std::string_view("unknown")) + "</td><td>" +
            HtmlEscape(e.script) + "</td><td class=\"number\">" + std::to_string(e.oldTickets) + " → " +
            std::to_string(e.newTickets) + "</td><td class=\"number\">" + std::to_string(e.oldCoins) + " → " +
            std::to_string(e.newCoins) + "</td><td class=\"muted\">" + HtmlEscape(e.requestId.empty() ? "-" : e.requestId) +
            "</td></tr>";
  }
  return html + "</tbody></table></section>";
}

// Serves the player's page and also each rejected adjustment, which passes its status and problem.
// The status counts only when the player is found and the reads succeed; otherwise the 404 or the
// unavailable page takes over. The player is read again here, so the wallet shown is the stored
// one.
HttpReply RenderPlayer(ConsoleServices& services, const ConsoleRequest& request, PlayerId id, unsigned status,
                       const AdjustProblem& problem) {
  auto player = services.store.FindPlayer(id);
  // A failed read and a missing player are separate outcomes, and both must be ruled out before
  // Record() is used.
  if (player.Failed()) return UnavailablePage(request, player.Failure());
  const PageFrame frame{"Player", ConsoleSection::Players, &request.who};
  if (player.IsNotFound()) return HtmlReply(404, RenderPage(frame, ProblemNote("There is no player " + std::to_string(id) + ".")));
  const Player& p = player.Record();
  auto ledger = services.store.Ledger(id);
  if (!ledger) return UnavailablePage(request, ledger.Failure());
  auto sessions = services.store.CountPlayerSessions(id);
  if (!sessions) return UnavailablePage(request, sessions.Failure());

  std::string html = DoneNotice(request);
  html += "<section class=\"card\"><h2>" + HtmlEscape(p.name + " " + p.surname) + "</h2><table><tbody>"
          "<tr><th>Id</th><td>" + std::to_string(p.id) + "</td></tr><tr><th>E-mail</th><td>" + HtmlEscape(p.email) +
          "</td></tr><tr><th>Winner's name</th><td>" + HtmlEscape(p.handle) + "</td></tr><tr><th>Joined</th><td>" +
          HtmlEscape(Clock::LocalText(p.createdAt)) + "</td></tr><tr><th>Wallet</th><td>" +
          std::to_string(p.tickets) + " tickets, " + std::to_string(p.coins) + " coins</td></tr>"
          "<tr><th>Sessions</th><td>" + std::to_string(*sessions) + " open";
  // With no session open there is nothing to end, so the button is left out.
  if (*sessions > 0) {
    html += " <form class=\"inline\" method=\"post\" action=\"/player/end-sessions\">" + CsrfField(request.who) +
            "<input type=\"hidden\" name=\"id\" value=\"" + std::to_string(p.id) +
            "\"><button type=\"submit\">End every session</button></form>";
  }
  html += "</td></tr></tbody></table></section>";
  html += AdjustForm(p, request, problem);
  html += LedgerTable(*ledger);
  // PageFrame holds only a view of the e-mail, which stays valid because player lives until this
  // function returns. RenderPage escapes it.
  return HtmlReply(status, RenderPage(PageFrame{p.email, ConsoleSection::Players, &request.who}, html));
}

// Reads the id from the address on a GET and from the hidden field on a POST, as form holds both.
// Text that is no whole number, zero and negatives give nullopt.
std::optional<PlayerId> PlayerIdOf(const ConsoleRequest& request) {
  const auto id = WholeNumber(request.form.Get("id"));
  if (!id || *id <= 0) return std::nullopt;
  return *id;
}

// For a request without a usable id; a proper id that belongs to nobody gets its 404 from
// RenderPlayer.
HttpReply NoSuchPlayer(const ConsoleRequest& request) {
  const PageFrame frame{"Player", ConsoleSection::Players, &request.who};
  return HtmlReply(404, RenderPage(frame, ProblemNote("No player was named.")));
}

}  // namespace

HttpReply PlayersPage(ConsoleServices& services, const ConsoleRequest& request) {
  const std::string text(TrimSpaces(request.form.Get("q")));
  std::string html = SearchForm(text);
  // Empty text or only spaces shows just the form, without asking the store.
  if (!text.empty()) {
    auto players = services.store.SearchPlayers(text, kSearchResults);
    if (!players) return UnavailablePage(request, players.Failure());
    html += "<section class=\"card\"><table><thead><tr><th class=\"number\">Id</th><th>E-mail</th><th>Name</th>"
            "<th class=\"number\">Tickets</th><th class=\"number\">Coins</th></tr></thead><tbody>";
    for (const Player& p : *players) {
      html += "<tr><td class=\"number\">" + std::to_string(p.id) + "</td><td><a href=\"/player?id=" +
              std::to_string(p.id) + "\">" + HtmlEscape(p.email) + "</a></td><td>" + HtmlEscape(p.name + " " + p.surname) +
              "</td><td class=\"number\">" + std::to_string(p.tickets) + "</td><td class=\"number\">" +
              std::to_string(p.coins) + "</td></tr>";
    }
    // The 5 spans the table's five columns, so it must change with them.
    if (players->empty()) html += "<tr><td colspan=\"5\" class=\"muted\">No player matches.</td></tr>";
    html += "</tbody></table></section>";
  }
  return HtmlReply(200, RenderPage(PageFrame{"Players", ConsoleSection::Players, &request.who}, html));
}

HttpReply PlayerPage(ConsoleServices& services, const ConsoleRequest& request) {
  const auto id = PlayerIdOf(request);
  if (!id) return NoSuchPlayer(request);
  return RenderPlayer(services, request, *id, 200, {});
}

// Checks the whole form before touching the wallet, then reads the player, adjusts, reads again
// and records both totals for the audit. The first problem found ends it, so the operator sees one
// note at a time.
HttpReply AdjustWalletForm(ConsoleServices& services, const ConsoleRequest& request) {
  const auto id = PlayerIdOf(request);
  if (!id) return NoSuchPlayer(request);
  // An empty field means 0, so one amount can be changed alone: empty tickets and "-20" coins ask
  // for changes of 0 and -20. nullopt is left to mean text that is not a number.
  const auto number = [&](std::string_view field) -> std::optional<std::int64_t> {
    const auto text = TrimSpaces(request.form.Get(field));
    return text.empty() ? std::optional<std::int64_t>(0) : WholeNumber(text);
  };
  const auto tickets = number("tickets");
  if (!tickets) return RenderPlayer(services, request, *id, 422, {"tickets", "Give a whole number of tickets."});
  const auto coins = number("coins");
  if (!coins) return RenderPlayer(services, request, *id, 422, {"coins", "Give a whole number of coins."});
  const std::string reason(request.form.Get("reason"));
  // Spaces alone do not count as a reason, but a real one is passed on as typed, outer spaces
  // included.
  if (TrimSpaces(reason).empty()) {
    return RenderPlayer(services, request, *id, 422, {"reason", "Say why, as the ledger should keep it."});
  }
  // Must come before the adjustment, as the audit entry needs the old totals. For a missing
  // player, RenderPlayer looks again and writes the 404 page.
  auto before = services.store.FindPlayer(*id);
  if (before.Failed()) return UnavailablePage(request, before.Failure());
  if (before.IsNotFound()) return RenderPlayer(services, request, *id, 404, {});
  auto adjusted = services.admin.AdjustWallet(*id, *tickets, *coins, reason);
  if (!adjusted) {
    if (adjusted.Code() == ErrorCode::Unavailable) return UnavailablePage(request, adjusted.Failure());
    // The empty field puts the message at the top of the form, since it may concern either amount
    // or the reason.
    return RenderPlayer(services, request, *id, 422, {"", adjusted.ErrorText()});
  }
  auto after = services.store.FindPlayer(*id);
  if (after.Failed()) return UnavailablePage(request, after.Failure());
  const std::string which = "player " + std::to_string(*id) + ": ";
  const auto& b = before.Record();
  // If the player can no longer be found, the earlier record stands in, so Record() is not called
  // on an empty result.
  const auto& a = after.Found() ? after.Record() : b;
  // For player 7 given 2 tickets for "refund", the entry reads "adjust wallet (refund)", from
  // "player 7: tickets 3, coins 250" to "player 7: tickets 5, coins 250".
  if (auto logged = services.operators.Record(request.who, "adjust wallet (" + reason + ")",
                                              which + Totals(b.tickets, b.coins), which + Totals(a.tickets, a.coins));
      !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/player?id=" + std::to_string(*id), ChangeMade::WalletAdjusted);
}

// Ends the sessions in the store, tells push, then records the change.
HttpReply EndSessionsForm(ConsoleServices& services, const ConsoleRequest& request) {
  const auto id = PlayerIdOf(request);
  if (!id) return NoSuchPlayer(request);
  auto ended = services.store.EndPlayerSessions(*id, services.clock.Now());
  if (!ended) return UnavailablePage(request, ended.Failure());
  // Reached only once the store has ended the sessions, so push is not told of an end that failed.
  services.push.OtherSessionsEnded(*id, {});
  const std::string which = "player " + std::to_string(*id) + ": ";
  // The old count is the number the store says it ended, so no separate count is needed: two ended
  // sessions give "player 7: 2 open" and "player 7: 0 open".
  if (auto logged = services.operators.Record(request.who, "end sessions", which + std::to_string(*ended) + " open",
                                              which + "0 open");
      !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/player?id=" + std::to_string(*id), ChangeMade::SessionsEnded);
}

}  // namespace brisk::server
