/*
 * Checks the wallets against their ledger in three passes and collects what does not agree,
 * changing nothing. The first compares each wallet with the sum of its changes, the second checks
 * that consecutive rows join up, and the third looks for rows whose reason is unknown. The
 * findings come in that order, so one player can appear in several places.
 */
#include "server/store/rules/LedgerAudit.h"

#include "server/store/LedgerReason.h"

namespace brisk::server::rules {
namespace {

// Takes the player from column 0 and the ledger row from column 1, so each query passed to it must
// select those first. The wallet query selects 0 as the row, since its finding concerns no single
// one.
AuditFinding ReadFinding(const SqlRow& r, std::string what) { return AuditFinding{r.Int(0), r.Int(1), std::move(what)}; }

}  // namespace

Result<std::vector<AuditFinding>> AuditLedger(SqlConnection& db) {
  std::vector<AuditFinding> findings;
  // Every wallet is the sum of its ledger's changes.
  auto wallets = BRISK_TRY(db.AllRows(
      "SELECT p.id, 0, p.tickets, p.coins, coalesce(sum(l.new_tickets - l.old_tickets), 0), "
      "coalesce(sum(l.new_coins - l.old_coins), 0) FROM players p LEFT JOIN wallet_ledger l ON l.player_id = p.id "
      "GROUP BY p.id, p.tickets, p.coins "
      "HAVING p.tickets <> coalesce(sum(l.new_tickets - l.old_tickets), 0) "
      "OR p.coins <> coalesce(sum(l.new_coins - l.old_coins), 0) ORDER BY p.id",
      [](const SqlRow& r) {
        // Rows from 0 to 10 and from 10 to 7 add up to 7, so a wallet of 8 is reported. The left
        // join keeps players without any rows, whose wallet must then be 0.
        return ReadFinding(r, "the wallet holds " + std::to_string(r.Int(2)) + " tickets and " + std::to_string(r.Int(3)) +
                                  " coins, its ledger adds up to " + std::to_string(r.Int(4)) + " and " +
                                  std::to_string(r.Int(5)));
      }));
  findings.insert(findings.end(), wallets.begin(), wallets.end());
  // Each row starts where the player's row before it ended, the first from nothing.
  auto breaks = BRISK_TRY(db.AllRows(
      "SELECT player_id, id, old_tickets, old_coins, previous_tickets, previous_coins FROM ("
      "SELECT player_id, id, old_tickets, old_coins, "
      "coalesce(lag(new_tickets) OVER (PARTITION BY player_id ORDER BY id), 0) AS previous_tickets, "
      "coalesce(lag(new_coins) OVER (PARTITION BY player_id ORDER BY id), 0) AS previous_coins FROM wallet_ledger) chain "
      "WHERE old_tickets <> previous_tickets OR old_coins <> previous_coins ORDER BY player_id, id",
      [](const SqlRow& r) {
        // Finds what the sum can miss: rows from 0 to 10 and from 12 to 15 add up to 13, which a
        // wallet of 13 matches, yet the second row starts 2 too high.
        return ReadFinding(r, "starts from " + std::to_string(r.Int(2)) + " tickets and " + std::to_string(r.Int(3)) +
                                  " coins where the row before it ended at " + std::to_string(r.Int(4)) + " and " +
                                  std::to_string(r.Int(5)));
      }));
  findings.insert(findings.end(), breaks.begin(), breaks.end());
  // Every row names a known reason. The distinct reasons are few, so they are checked here.
  struct Named {
    std::string reason, script;
    bool fewerTickets;
  };
  auto named = BRISK_TRY(db.AllRows(
      "SELECT DISTINCT reason, script, CASE WHEN new_tickets < old_tickets THEN 1 ELSE 0 END FROM wallet_ledger",
      [](const SqlRow& r) { return Named{r.Text(0), r.Text(1), r.Int(2) != 0}; }));
  for (const Named& kind : named) {
    // Only whether tickets fell is passed on, as -1 or 0, not the amount.
    if (ReasonOfRow(kind.reason, kind.script, kind.fewerTickets ? -1 : 0)) continue;
    // Ledger rows are fetched only for a kind that failed the check, so a ledger of known reasons
    // costs just the distinct query.
    auto rows = BRISK_TRY(db.AllRows(
        "SELECT player_id, id FROM wallet_ledger WHERE reason = $1 AND script = $2 ORDER BY player_id, id",
        [](const SqlRow& r) { return ReadFinding(r, "has no known reason"); }, kind.reason, kind.script));
    findings.insert(findings.end(), rows.begin(), rows.end());
  }
  return findings;
}

}  // namespace brisk::server::rules
