#pragma once
// The catalogue's rules. Adding a competition, changing its picture or drawing its winner moves
// the catalogue version on, which tells players that the catalogue changed since they took it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Competition columns, then the winner's handle, whether it was drawn and the draw's commitment,
// as ReadCompetition reads them. No entry count: counting walks the competition's entries, so only
// the admin listing and the draw count them.
#define BRISK_COMPETITION_COLUMNS                                                                    \
  "c.id, c.name, c.end_date, c.ticket_amount, c.description, c.question, c.answer, c.rules, "        \
  "c.picture, "                                                                                      \
  "(SELECT p.handle FROM entries w JOIN players p ON p.id = w.player_id WHERE w.id = c.winner_entry_id), " \
  "CASE WHEN c.drawn_at IS NULL THEN 0 ELSE 1 END, c.draw_commitment"
// The statement goes on after the FROM clause.
#define BRISK_SELECT_COMPETITIONS "SELECT " BRISK_COMPETITION_COLUMNS " FROM competitions c "
Competition ReadCompetition(const SqlRow& row);

Status MoveCatalogueOn(SqlConnection& db);

struct AddCompetition {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const NewCompetition& competition;
  std::int64_t at;

  Result<Ruling<CompetitionId>> operator()(SqlConnection& db) const;
};

// Refused (false) for an unknown competition.
struct SetPicture {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CompetitionId competition;
  const std::string& picture;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Records that the session holds the current catalogue; false for an unknown session.
struct MarkCatalogueTaken {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  std::string tokenHash;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// The catalogue players cache, oldest first: competitions whose end date is later than
// `nowLocal`, and ended ones that were drawn (with a winner or with no entries).
Result<std::vector<Competition>> CatalogueCompetitions(SqlConnection& db, const std::string& nowLocal);
// Every competition, oldest first, with its entries counted on the entries' competition index.
Result<std::vector<ListedCompetition>> ListCompetitions(SqlConnection& db);
Result<std::optional<Competition>> FindCompetition(SqlConnection& db, CompetitionId id);
Result<std::int64_t> CatalogueVersion(SqlConnection& db);

}  // namespace brisk::server::rules
