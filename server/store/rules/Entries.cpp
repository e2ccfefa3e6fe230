#include "server/store/rules/Entries.h"

#include <utility>

#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Result<Ruling<EntryOutcome>> AddEntry::operator()(SqlConnection& db) const {
  auto cost = db.OneRow("SELECT ticket_amount FROM competitions WHERE id = $1 AND end_date > $2", FirstInt,
                        competition, nowLocal);
  if (!cost) return Error{cost.ErrorText()};
  if (!*cost) return Refuse(EntryOutcome::UnknownOrClosed);
  auto wallet = db.OneRow(
      "SELECT tickets, coins FROM players WHERE id = $1 FOR UPDATE",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, player);
  if (!wallet) return Error{wallet.ErrorText()};
  if (!*wallet) return Refuse(EntryOutcome::UnknownOrClosed);
  const auto [tickets, coins] = **wallet;
  if (tickets < **cost) return Refuse(EntryOutcome::NotEnoughTickets);
  const std::int64_t left = tickets - **cost;
  if (auto s = db.Run("UPDATE players SET tickets = $1 WHERE id = $2", left, player); !s) return Error{s.ErrorText()};
  if (auto s = AppendToLedger(db, LedgerEntry{0, player, tickets, coins, left, coins, at, script}); !s) {
    return Error{s.ErrorText()};
  }
  if (auto s = db.Run("INSERT INTO entries(competition_id, player_id, entered_at) VALUES ($1, $2, $3)", competition,
                      player, at);
      !s) {
    return Error{s.ErrorText()};
  }
  return Keep(EntryOutcome::Recorded);
}

}  // namespace brisk::server::rules
