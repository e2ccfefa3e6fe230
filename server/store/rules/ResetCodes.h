#pragma once
// The password reset codes' rules. A code is kept only as its salted hash, and every request for
// one, whichever address it named, is counted against the address it came from.

#include <cstdint>
#include <optional>
#include <string>

#include "server/store/Records.h"
#include "server/store/rules/Rule.h"

namespace brisk::server::rules {

// Records the request, and its code when neither its account nor its address is over its bound
// (a request naming no account records no code).
struct AddResetCode {
  static constexpr Refuses kRefuses = Refuses::BeforeChanging;
  const ResetCodeRequest& request;

  Result<Ruling<ResetCodeOutcome>> operator()(SqlConnection& db) const;
};

// The newest code of `player` asked for after `since`; nullopt when there is none.
Result<std::optional<ResetCodeState>> LatestResetCode(SqlConnection& db, PlayerId player, std::int64_t since);

// Settles one entry of the code `id`, which ResetCodeState read with `tries` wrong entries: a
// right code is used up at `at`, a wrong one counts a try. False when another entry settled it
// first, so a code is used once however many enter it at the same moment.
struct SettleResetCode {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  std::int64_t id;
  std::int64_t tries;
  bool right;
  std::int64_t at;

  Result<Ruling<bool>> operator()(SqlConnection& db) const;
};

// Forgets the requests made before `before`.
struct ForgetResetCodes {
  static constexpr Refuses kRefuses = Refuses::InOneStatement;
  std::int64_t before;

  Result<Ruling<Done>> operator()(SqlConnection& db) const;
};

}  // namespace brisk::server::rules
