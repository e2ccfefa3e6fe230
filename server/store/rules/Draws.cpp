#include "server/store/rules/Draws.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "server/store/rules/Catalogue.h"
#include "server/store/rules/Entries.h"

namespace brisk::server::rules {
namespace {

// Why no winner can be drawn from `found`, holding `entryCount` entries, at `nowLocal` (not ended,
// drawn already, no entries), or nullopt when one can.
std::optional<DrawResult> DrawRefusal(const Competition& found, std::int64_t entryCount, const std::string& nowLocal) {
  if (found.winnerHandle) return DrawResult{DrawOutcome::AlreadyDrawn, *found.winnerHandle, entryCount};
  if (found.endDate > nowLocal) return DrawResult{DrawOutcome::NotEnded, {}, entryCount};
  if (entryCount == 0) return DrawResult{DrawOutcome::NoEntries, {}, 0};
  return std::nullopt;
}

}  // namespace

Result<Ruling<DrawResult>> DrawWinner::operator()(SqlConnection& db) const {
  BRISK_TRY(db.Run("SELECT id FROM competitions WHERE id = $1 FOR UPDATE", competition));
  auto found = BRISK_TRY(FindCompetition(db, competition));
  if (!found) return Refuse(DrawResult{DrawOutcome::UnknownCompetition, {}, 0});
  const auto entryCount = BRISK_TRY(EntryCount(db, competition));
  if (auto refused = DrawRefusal(*found, entryCount, nowLocal)) return Refuse(std::move(*refused));
  if (entryCount > std::int64_t{UINT32_MAX}) return Error{"too many entries to draw from"};

  const auto chosen = pick(static_cast<std::uint32_t>(entryCount));
  auto drawn = BRISK_TRY(db.OneRow(
      "SELECT e.id, p.handle FROM entries e JOIN players p ON p.id = e.player_id "
      "WHERE e.competition_id = $1 ORDER BY e.id LIMIT 1 OFFSET $2",
      [](const SqlRow& r) { return std::pair(r.Int(0), r.Text(1)); }, competition, chosen));
  if (!drawn) return Error{"the drawn entry is missing"};
  const auto& [entryId, handle] = *drawn;
  BRISK_TRY(db.Run("UPDATE competitions SET winner_entry_id = $1 WHERE id = $2 AND winner_entry_id IS NULL", entryId,
                   competition));
  BRISK_TRY(MoveCatalogueOn(db));
  return Keep(DrawResult{DrawOutcome::Drawn, handle, entryCount});
}

}  // namespace brisk::server::rules
