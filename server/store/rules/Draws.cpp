#include "server/store/rules/Draws.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "server/store/rules/Catalogue.h"

namespace brisk::server::rules {
namespace {

// Why `found` cannot be drawn at `nowLocal` (unknown, not ended, drawn already with a winner or
// with no entries), or nullopt when it can.
std::optional<DrawResult> DrawRefusal(const std::optional<Competition>& found, const std::string& nowLocal) {
  if (!found) return DrawResult{DrawOutcome::UnknownCompetition, {}, 0};
  if (found->winnerHandle) return DrawResult{DrawOutcome::AlreadyDrawn, *found->winnerHandle, found->entryCount};
  if (found->drawn) return DrawResult{DrawOutcome::NoEntries, {}, 0, false};
  if (found->endDate > nowLocal) return DrawResult{DrawOutcome::NotEnded, {}, found->entryCount};
  return std::nullopt;
}

}  // namespace

Result<Ruling<DrawResult>> DrawWinner::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("SELECT id FROM competitions WHERE id = $1 FOR UPDATE", competition));
  auto read = BRISK_TRY(FindCompetition(db, competition));
  if (auto refused = DrawRefusal(read, nowLocal)) return Refuse(std::move(*refused));
  const Competition& found = *read;
  if (found.entryCount == 0) {
    BRISK_TRY(db.Run("UPDATE competitions SET drawn_at = $1 WHERE id = $2", at, competition));
    BRISK_TRY(MoveCatalogueOn(db));
    return Keep(DrawResult{DrawOutcome::NoEntries, {}, 0, true});
  }
  if (found.entryCount > std::int64_t{UINT32_MAX}) return Error{"too many entries to draw from"};

  const auto chosen = pick(static_cast<std::uint32_t>(found.entryCount));
  auto drawn = BRISK_TRY(db.OneRow(
      "SELECT e.id, p.handle FROM entries e JOIN players p ON p.id = e.player_id "
      "WHERE e.competition_id = $1 ORDER BY e.id LIMIT 1 OFFSET $2",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Text(1)); }, competition, chosen));
  if (!drawn) return Error{"the drawn entry is missing"};
  const auto& [entryId, handle] = *drawn;
  BRISK_TRY(db.Run("UPDATE competitions SET winner_entry_id = $1, drawn_at = $2 WHERE id = $3", entryId, at,
                   competition));
  BRISK_TRY(MoveCatalogueOn(db));
  return Keep(DrawResult{DrawOutcome::Drawn, handle, found.entryCount, true});
}

Result<std::vector<CompetitionId>> DueDraws(SqlConnection& db, const std::string& nowLocal) {
  return db.AllRows("SELECT id FROM competitions WHERE drawn_at IS NULL AND end_date <= $1 ORDER BY id", FirstInt,
                    nowLocal);
}

}  // namespace brisk::server::rules
