#pragma once
// The players' rules: accounts, their look-ups and their password verifiers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// The columns ReadPlayer reads, for statements that select players (alone or joined as `p`).
#define BRISK_PLAYER_COLUMNS(p)                                                                              \
  p "id, " p "name, " p "surname, " p "email, " p "handle, coalesce(" p "external_id, ''), " p "tickets, " p \
    "coins, " p "catalogue_taken, " p "created_at"
Player ReadPlayer(const SqlRow& row);

// A new account with its opening totals in the ledger under `script`, at `at`; refused when its
// e-mail or external id is taken.
struct CreatePlayer {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const NewPlayer& player;
  std::int64_t at;
  const std::string& script;

  Result<Ruling<CreatedPlayer>> operator()(SqlConnection& db) const;
};

struct SetPasswordVerifier {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  PlayerId player;
  const std::string& verifier;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

Result<std::optional<Player>> FindPlayer(SqlConnection& db, PlayerId id);
Result<std::optional<Player>> FindPlayerByEmailKey(SqlConnection& db, const std::string& emailKey);
Result<std::optional<Player>> FindPlayerByExternalId(SqlConnection& db, const std::string& externalId);
// The stored verifier, or nullopt for an unknown player.
Result<std::optional<std::string>> PasswordVerifier(SqlConnection& db, PlayerId id);
Result<std::vector<Player>> ListPlayers(SqlConnection& db);
// Up to `limit` players whose e-mail, given name or surname holds `text` (any case), by id.
Result<std::vector<Player>> SearchPlayers(SqlConnection& db, const std::string& text, std::int64_t limit);

}  // namespace brisk::server::rules
