#pragma once
// The sessions' rules. A session is known only by the hash of its token.

#include <cstdint>
#include <optional>
#include <string>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// A new session of `player`, counted as used at `at`.
struct AddSession {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const std::string& tokenHash;
  PlayerId player;
  std::int64_t at;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// Records that the session was used at `at`.
struct TouchSession {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  const std::string& tokenHash;
  std::int64_t at;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// The rules that end sessions also append the ended sessions to the push outbox at `at`, in the
// same transaction, so that every server closes their channels.

// Ends one session; false when there was none.
struct EndSession {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const std::string& tokenHash;
  std::int64_t at;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Ends every session of `player` but the one of `keptTokenHash`.
struct EndOtherSessions {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  PlayerId player;
  const std::string& keptTokenHash;
  std::int64_t at;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

// Ends every session of `player`; how many there were.
struct EndPlayerSessions {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  PlayerId player;
  std::int64_t at;

  Result<Ruling<std::int64_t>> operator()(SqlConnection& db) const;
};

Result<std::int64_t> CountPlayerSessions(SqlConnection& db, PlayerId player);
Result<std::optional<SessionRecord>> FindSession(SqlConnection& db, const std::string& tokenHash);
// The session with its player and the current catalogue version, in one query.
Result<std::optional<SessionWithPlayer>> FindSessionWithPlayer(SqlConnection& db, const std::string& tokenHash);

}  // namespace brisk::server::rules
