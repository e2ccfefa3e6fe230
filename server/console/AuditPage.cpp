// The audit: every wallet recomputed from its ledger, and the operator log.

#include "server/console/ConsolePages.h"

namespace brisk::server {
namespace {

// Limits the operator log only; the findings table shows all it is given.
constexpr int kLogEntriesShown = 200;

// The player count is used only in the message for no findings. Otherwise the heading counts
// findings, so a player with two of them adds two.
std::string WalletAudit(const std::vector<AuditFinding>& findings, std::size_t players) {
  std::string html = "<section class=\"card\"><h2>Wallets against their ledger</h2>";
  if (findings.empty()) {
    return html + "<p class=\"notice\">Every wallet of " + std::to_string(players) + " players matches its ledger.</p></section>";
  }
  html += ProblemNote(std::to_string(findings.size()) + " findings") +
          "<table><thead><tr><th>Player</th><th>Ledger row</th><th>Finding</th></tr></thead><tbody>";
  for (const AuditFinding& f : findings) {
    // A ledgerRow of 0 stands for a finding without a row of its own and is shown as a dash.
    html += "<tr><td><a href=\"/player?id=" + std::to_string(f.player) + "\">" + std::to_string(f.player) +
            "</a></td><td>" + (f.ledgerRow ? std::to_string(f.ledgerRow) : std::string("-")) + "</td><td>" +
            HtmlEscape(f.what) + "</td></tr>";
  }
  return html + "</tbody></table></section>";
}

std::string OperatorLogTable(const std::vector<OperatorLogEntry>& entries) {
  std::string html = "<section class=\"card\"><h2>Operator log</h2><table><thead><tr><th>When</th><th>Who</th>"
                     "<th>What</th><th>Before</th><th>After</th></tr></thead><tbody>";
  for (const OperatorLogEntry& e : entries) {
    // The text columns are escaped because they can repeat what somebody typed, such as a
    // competition's name, and would otherwise be read as markup.
    html += "<tr><td>" + HtmlEscape(Clock::LocalText(e.actedAt)) + "</td><td>" + HtmlEscape(e.operatorEmail) +
            "</td><td>" + HtmlEscape(e.action) + "</td><td>" + HtmlEscape(e.before) + "</td><td>" + HtmlEscape(e.after) +
            "</td></tr>";
  }
  if (entries.empty()) html += "<tr><td colspan=\"5\" class=\"muted\">No operator has changed anything yet.</td></tr>";
  return html + "</tbody></table></section>";
}

}  // namespace

// All three reads must succeed before any HTML is built. The first failure turns the whole page
// into the unavailable page, so an operator never sees an audit with a part silently left out.
HttpReply AuditPage(ConsoleServices& services, const ConsoleRequest& request) {
  auto findings = services.store.AuditLedger();
  if (!findings) return UnavailablePage(request, findings.Failure());
  auto players = services.store.ListPlayers();
  if (!players) return UnavailablePage(request, players.Failure());
  auto log = services.operators.Log(kLogEntriesShown);
  if (!log) return UnavailablePage(request, log.Failure());
  const std::string html = WalletAudit(*findings, players->size()) + OperatorLogTable(*log);
  return HtmlReply(200, RenderPage(PageFrame{"Audit", ConsoleSection::Audit, &request.who}, html));
}

}  // namespace brisk::server
