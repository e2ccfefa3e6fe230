#include "server/store/rules/ComingSoon.h"

#include <utility>

#include "server/store/rules/Ledger.h"

namespace brisk::server::rules {

Result<Ruling<bool>> AddComingSoon::operator()(SqlConnection& db) const {
  auto added = db.Run("INSERT INTO coming_soon(name, vote_total) VALUES ($1, $2)", name, voteTotal);
  if (!added && added.Code() == ErrorCode::Conflict) return Refuse(false);
  if (!added) return added.Failure();
  return Keep(true);
}

Result<Ruling<VoteOutcome>> CountVote::operator()(SqlConnection& db) const {
  auto charged = BRISK_TRY(db.OneRow(
      "UPDATE players SET coins = coins - 1 WHERE id = $1 AND coins > 0 RETURNING tickets, coins",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Int(1)); }, player));
  if (!charged) return Refuse(VoteOutcome::NoCoins);
  const auto [tickets, coins] = *charged;
  // The rule and the increment are one statement: a sent total of the current total plus one, or
  // lower because another vote came first, adds exactly one vote; nothing else changes the total.
  auto counted =
      BRISK_TRY(db.OneRow("UPDATE coming_soon SET vote_total = vote_total + 1 "
                          "WHERE name = $1 AND $2 <= vote_total + 1 AND vote_total < 2147483647 RETURNING id",
                          FirstInt, name, sentTotal));
  if (!counted) {
    auto known = BRISK_TRY(db.OneRow("SELECT 1 FROM coming_soon WHERE name = $1", FirstInt, name));
    return Refuse(known ? VoteOutcome::TotalTooHigh : VoteOutcome::UnknownName);
  }
  BRISK_TRY(db.Run("INSERT INTO votes(coming_soon_id, player_id, voted_at) VALUES ($1, $2, $3)", *counted, player, at));
  BRISK_TRY(AppendToLedger(db, LedgerEntry{0, player, tickets, coins + 1, tickets, coins, at, script}));
  return Keep(VoteOutcome::Counted);
}

Result<std::vector<ComingSoon>> ListComingSoon(SqlConnection& db) {
  return db.AllRows("SELECT name, vote_total FROM coming_soon ORDER BY id",
                    [](const SqlRow& r) { return ComingSoon{r.Text(0), r.Int(1)}; });
}

Result<std::optional<std::int64_t>> VoteTotal(SqlConnection& db, const std::string& name) {
  return db.OneRow("SELECT vote_total FROM coming_soon WHERE name = $1", FirstInt, name);
}

}  // namespace brisk::server::rules
