/*
 * Draws one winner per ended competition and reads back what was recorded about it. DrawWinner
 * locks the competition, checks that it can be drawn, lets `derive` choose a line from the seed
 * and the ordered entrants, and then stores the outcome, moves the catalogue on and queues the
 * notice. FindDrawRecord lists the entrants through the same ordered query, so a stored winning
 * line points at the same entry there. The receipt key is separate: it is inserted once and then
 * read back.
 */
#include "server/store/rules/Draws.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "server/store/rules/Catalogue.h"
#include "server/store/rules/PushOutbox.h"

namespace brisk::server::rules {
namespace {

// Why `found`, holding `entryCount` entries, cannot be drawn at `nowLocal` (drawn already with a
// winner or with no entries, not ended), or nullopt when it can.
std::optional<DrawResult> DrawRefusal(const Competition& found, std::int64_t entryCount, const std::string& nowLocal) {
  // The winner is tested first because a drawn competition with a winner would also pass the next
  // test and be reported as having no entries.
  if (found.winnerHandle) return DrawResult{DrawOutcome::AlreadyDrawn, *found.winnerHandle, entryCount};
  if (found.drawn) return DrawResult{DrawOutcome::NoEntries, {}, 0};
  // An end date equal to `nowLocal` counts as ended, as it does in DueDraws.
  if (found.endDate > nowLocal) return DrawResult{DrawOutcome::NotEnded, {}, entryCount};
  return std::nullopt;
}

struct Entry {
  std::int64_t id = 0;
  PlayerId player = 0;
};

// The order by id gives each entry its line number. Changing it would make a derived or stored
// line point at another player. A player appears once per entry, so three entries take three
// lines.
Result<std::vector<Entry>> EntriesInOrder(SqlConnection& db, CompetitionId competition) {
  return db.AllRows("SELECT id, player_id FROM entries WHERE competition_id = $1 ORDER BY id",
                    [](const SqlRow& r) { return Entry{r.Int(0), r.Int(1)}; }, competition);
}

Result<std::string> SeedOf(SqlConnection& db, CompetitionId competition) {
  auto seed = BRISK_TRY(db.OneRow("SELECT draw_seed FROM competitions WHERE id = $1",
                                  [](const SqlRow& r) { return r.IsNull(0) ? std::string() : r.Text(0); },
                                  competition));
  return seed.value_or(std::string());
}

}  // namespace

Result<Ruling<DrawResult>> DrawWinner::operator()(SqlConnection& db) const {
  // The lock has to come before the read below: a second draw that waited here then sees the first
  // one's result instead of a stale undrawn row.
  BRISK_TRY(db.Run("SELECT id FROM competitions WHERE id = $1 FOR UPDATE", competition));
  auto found = BRISK_TRY(FindCompetition(db, competition));
  if (!found) return Refuse(DrawResult{DrawOutcome::UnknownCompetition, {}, 0});
  // The list is fixed: entries close at the end time, and the row lock keeps this draw alone.
  const auto entries = BRISK_TRY(EntriesInOrder(db, competition));
  const auto entryCount = static_cast<std::int64_t>(entries.size());
  // Refusals end here, before the first change, as kRefuses declares.
  if (auto refused = DrawRefusal(*found, entryCount, nowLocal)) return Refuse(std::move(*refused));
  DrawEntrants entrants{competition, BRISK_TRY(SeedOf(db, competition)), {}};
  // Keeps `players` parallel to `entries`, so the derived line can index either.
  for (const auto& entry : entries) entrants.players.push_back(entry.player);
  // Runs for an empty list as well, because its hash is stored in that case too; the derived line
  // is then ignored.
  const DerivedDraw derived = derive(entrants);
  const std::optional<std::string> listHash =
      derived.listHash.empty() ? std::nullopt : std::optional<std::string>(derived.listHash);

  // Setting drawn_at without a winner is what makes a later call answer NoEntries from
  // DrawRefusal.
  if (entries.empty()) {
    BRISK_TRY(db.Run("UPDATE competitions SET drawn_at = $1, entry_list_hash = $2 WHERE id = $3", at, listHash,
                     competition));
    BRISK_TRY(MoveCatalogueOn(db));
    // The fifth field is set only where this call recorded the draw, which tells this NoEntries
    // from the one a repeated call gets.
    return Keep(DrawResult{DrawOutcome::NoEntries, {}, 0, 0, true});
  }
  // Lines count from 0: with 3 entries, 0 to 2 are accepted and 3 is an error, returned before
  // anything is written.
  if (derived.line < 0 || derived.line >= entryCount) {
    return Error{"the derived line is outside the list"};
  }
  const Entry& won = entries[static_cast<std::size_t>(derived.line)];
  // Read before the update, so a missing player fails the draw while the competition is still
  // unchanged.
  auto handle = BRISK_TRY(db.OneRow("SELECT handle FROM players WHERE id = $1", FirstText, won.player));
  if (!handle) return Error{"the drawn entry's player is missing"};
  // The winner and the line are stored in this transaction; the seed shows in the record only
  // once it commits with drawn_at set.
  BRISK_TRY(db.Run(
      "UPDATE competitions SET winner_entry_id = $1, entry_list_hash = $2, winning_line = $3, drawn_at = $4 "
      "WHERE id = $5",
      won.id, listHash, derived.line, at, competition));
  BRISK_TRY(MoveCatalogueOn(db));
  bool told = false;
  // `tell` may be empty, in which case the draw stands without a notice and `told` stays false.
  if (tell) {
    const PushText notice = tell(found->name);
    BRISK_TRY(AppendPushEvent(db, PushMessage{0, won.player, notice.title, notice.body, at, competition, std::nullopt}));
    told = true;
  }
  return Keep(DrawResult{DrawOutcome::Drawn, *handle, entryCount, won.player, true, told});
}

Result<std::vector<CompetitionId>> DueDraws(SqlConnection& db, const std::string& nowLocal) {
  return db.AllRows("SELECT id FROM competitions WHERE drawn_at IS NULL AND end_date <= $1 ORDER BY id", FirstInt,
                    nowLocal);
}

Result<std::optional<DrawRecord>> FindDrawRecord(SqlConnection& db, CompetitionId competition) {
  auto found = BRISK_TRY(db.OneRow(
      "SELECT c.draw_commitment, CASE WHEN c.drawn_at IS NULL THEN 0 ELSE 1 END, c.draw_seed, c.entry_list_hash, c.winning_line, "
      "(SELECT p.handle FROM entries w JOIN players p ON p.id = w.player_id WHERE w.id = c.winner_entry_id) "
      "FROM competitions c WHERE c.id = $1",
      [](const SqlRow& r) {
        DrawRecord record;
        if (!r.IsNull(0)) record.commitment = r.Text(0);
        record.drawn = r.Int(1) != 0;
        // The seed is withheld until the draw is recorded, while the commitment is given at any
        // time.
        if (record.drawn && !r.IsNull(2)) record.seed = r.Text(2);
        if (!r.IsNull(3)) record.listHash = r.Text(3);
        if (!r.IsNull(4)) record.winningLine = r.Int(4);
        if (!r.IsNull(5)) record.winnerHandle = r.Text(5);
        return record;
      },
      competition));
  if (!found) return std::optional<DrawRecord>();
  for (const auto& entry : BRISK_TRY(EntriesInOrder(db, competition))) found->entrants.push_back(entry.player);
  return found;
}

Result<std::optional<std::string>> StoredReceiptKey(SqlConnection& db) {
  return db.OneRow("SELECT receipt_key FROM draw_keys WHERE singleton = 1", FirstText);
}

Result<Ruling<std::string>> MakeReceiptKey::operator()(SqlConnection& db) const {
  // When a key is already stored the insert does nothing, so the key read back may differ from
  // `candidate`; callers must use the returned one.
  BRISK_TRY(db.Run("INSERT INTO draw_keys(singleton, receipt_key) VALUES (1, $1) ON CONFLICT DO NOTHING", candidate));
  auto kept = BRISK_TRY(StoredReceiptKey(db));
  if (!kept) return Error{"the receipt key was not stored"};
  return Keep(*kept);
}

}  // namespace brisk::server::rules
