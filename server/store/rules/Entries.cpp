#include "server/store/rules/Entries.h"

#include <utility>

#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Result<Ruling<EntryOutcome>> AddEntry::operator()(SqlConnection& db) const {
  auto cost = BRISK_TRY(db.OneRow("SELECT ticket_amount FROM competitions WHERE id = $1 AND end_date > $2", FirstInt,
                                  competition, nowLocal));
  if (!cost) return Refuse(EntryOutcome::UnknownOrClosed);
  auto wallet = BRISK_TRY(db.OneRow(
      "SELECT tickets, coins FROM players WHERE id = $1 FOR UPDATE",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, player));
  if (!wallet) return Refuse(EntryOutcome::UnknownOrClosed);
  const auto [tickets, coins] = *wallet;
  if (tickets < *cost) return Refuse(EntryOutcome::NotEnoughTickets);
  const std::int64_t left = tickets - *cost;
  BRISK_TRY(db.Run("UPDATE players SET tickets = $1 WHERE id = $2", left, player));
  BRISK_TRY(AppendToLedger(db, LedgerEntry{0, player, tickets, coins, left, coins, at, script}));
  BRISK_TRY(db.Run("INSERT INTO entries(competition_id, player_id, entered_at) VALUES ($1, $2, $3)", competition,
                   player, at));
  return Keep(EntryOutcome::Recorded);
}

}  // namespace brisk::server::rules
