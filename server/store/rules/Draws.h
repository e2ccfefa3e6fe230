#pragma once
// The draw of an ended competition: its winner, or "No entries" when nobody entered; its record;
// and the key of the entrants' pseudonyms.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Records.h"
#include "server/store/Store.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Draws a winner over the entries of an ended competition, once, at `at`, on the line `derive`
// gives from its seed and entrants; the list's hash and that line are kept with the winner. One
// with no entries is recorded as drawn without a winner. Either way the catalogue moves on, so
// that players fetch the ended competition and its outcome. The competition's row lock makes a
// second draw, from any server, wait and then find the first one's outcome. The winner's
// notification, when `tell` makes one, goes into the push outbox in the same transaction.
struct DrawWinner {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  CompetitionId competition;
  const std::string& nowLocal;
  std::int64_t at;
  const DeriveDraw& derive;
  const WinnerNotice& tell;

  Result<Ruling<DrawResult>> operator()(SqlConnection& db) const;
};

// The competitions whose end date is not later than `nowLocal` and that were not drawn, oldest first.
Result<std::vector<CompetitionId>> DueDraws(SqlConnection& db, const std::string& nowLocal);

// The competition's draw record; the seed only once it is drawn. Nullopt when unknown.
Result<std::optional<DrawRecord>> FindDrawRecord(SqlConnection& db, CompetitionId competition);

// The pseudonyms' key, once one was made.
Result<std::optional<std::string>> StoredReceiptKey(SqlConnection& db);
// Keeps `candidate` as the key unless another server kept one first; answers the kept key.
struct MakeReceiptKey {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const std::string& candidate;

  Result<Ruling<std::string>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
