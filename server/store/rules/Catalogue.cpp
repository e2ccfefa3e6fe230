/*
 * Stores competitions and reads them back, and keeps the version number that shows whether a
 * session's copy of the catalogue is current. AddCompetition and SetPicture move the version on
 * after their own write succeeds, and MarkCatalogueTaken copies the current version into the
 * session. The readers share ReadCompetition, which depends on the column order of
 * BRISK_COMPETITION_COLUMNS.
 */
#include "server/store/rules/Catalogue.h"

namespace brisk::server::rules {

// Columns are read by position, so a change to the select list must be made here too. A
// competition drawn without a winner has drawn set and no winnerHandle.
Competition ReadCompetition(const SqlRow& row) {
  Competition c;
  c.id = row.Int(0);
  c.name = row.Text(1);
  c.endDate = row.Text(2);
  c.ticketAmount = row.Int(3);
  c.description = row.Text(4);
  c.question = row.Text(5);
  c.answer = row.Text(6);
  c.rules = row.Text(7);
  c.picture = row.Text(8);
  if (!row.IsNull(9)) c.winnerHandle = row.Text(9);
  c.drawn = row.Int(10) != 0;
  if (!row.IsNull(11)) c.drawCommitment = row.Text(11);
  return c;
}

// The database does the increment itself, so two changes at once move the version by two instead
// of overwriting each other.
Status MoveCatalogueOn(SqlConnection& db) { return db.Run("UPDATE catalogue_state SET version = version + 1"); }

namespace {

// An empty seed or commitment is stored as NULL, which ReadCompetition turns into an unset
// drawCommitment instead of an empty one.
std::optional<std::string> NullWhenEmpty(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

Result<Ruling<CompetitionId>> AddCompetition::operator()(SqlConnection& db) const {
  const auto& c = competition;
  auto id = BRISK_TRY(db.OneRow(
      "INSERT INTO competitions(name, end_date, ticket_amount, description, question, answer, rules, picture, "
      "created_at, draw_seed, draw_commitment) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id",
      FirstInt, c.name, c.endDate, c.ticketAmount, c.description, c.question, c.answer, c.rules, c.picture, at,
      NullWhenEmpty(c.drawSeed), NullWhenEmpty(c.drawCommitment)));
  if (!id) return Error{"the new competition was not stored"};
  BRISK_TRY(MoveCatalogueOn(db));
  return Keep(*id);
}

Result<Ruling<bool>> SetPicture::operator()(SqlConnection& db) const {
  auto changed = BRISK_TRY(db.ChangedRows("UPDATE competitions SET picture = $1 WHERE id = $2", picture, competition));
  // Refused before the version moves, so an unknown id does not make players' copies look
  // outdated.
  if (changed == 0) return Refuse(false);
  BRISK_TRY(MoveCatalogueOn(db));
  return Keep(true);
}

Result<Ruling<bool>> MarkCatalogueTaken::operator()(SqlConnection& db) const {
  const auto marked = BRISK_TRY(db.ChangedRows(
      "UPDATE sessions SET catalogue_taken = (SELECT version FROM catalogue_state) WHERE token_hash = $1",
      SqlBytes{tokenHash}));
  return Keep(marked > 0);
}

// An end date equal to nowLocal counts as ended, so that competition is left out until it is
// drawn.
Result<std::vector<Competition>> CatalogueCompetitions(SqlConnection& db, const std::string& nowLocal) {
  // End dates are fixed-width, zero-padded local times, so text order is time order.
  return db.AllRows(BRISK_SELECT_COMPETITIONS "WHERE c.end_date > $1 OR c.drawn_at IS NOT NULL ORDER BY c.id",
                    ReadCompetition, nowLocal);
}

Result<std::vector<ListedCompetition>> ListCompetitions(SqlConnection& db) {
  // The shared columns fill positions 0 to 11, so the entry count appended here is column 12. A
  // column added to the macro shifts it.
  return db.AllRows("SELECT " BRISK_COMPETITION_COLUMNS
                    ", (SELECT count(*) FROM entries e WHERE e.competition_id = c.id) FROM competitions c ORDER BY c.id",
                    [](const SqlRow& row) { return ListedCompetition{ReadCompetition(row), row.Int(12)}; });
}

Result<std::optional<Competition>> FindCompetition(SqlConnection& db, CompetitionId id) {
  return db.OneRow(BRISK_SELECT_COMPETITIONS "WHERE c.id = $1", ReadCompetition, id);
}

Result<std::int64_t> CatalogueVersion(SqlConnection& db) {
  auto version = BRISK_TRY(db.OneRow("SELECT version FROM catalogue_state", FirstInt));
  return version.value_or(0);
}

}  // namespace brisk::server::rules
