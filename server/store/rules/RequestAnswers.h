#pragma once
// Requests that move value act once: the answer of each is kept with its request key, in the
// request's own transaction, and a repeat of the key gets it back.

#include <functional>
#include <string>

#include "server/Result.h"
#include "server/store/EarningRecords.h"
#include "server/store/SqlConnection.h"

namespace brisk::server::rules {

// What a rule run once gives its runner: the answer to keep and return.
using OnceWrite = std::function<Result<std::string>(SqlConnection& db)>;

// Claims `key`, then runs `write` and keeps its answer with the key; a key that was claimed before
// returns the kept answer (or OtherFields) and runs nothing. The first statement claims the key,
// so two copies at once queue on it and the second finds the first's answer.
Result<OnceReply> RunOnce(SqlConnection& db, const RequestKey& key, std::int64_t at, const OnceWrite& write);
// Forgets the answers kept for requests answered before `before`; how many.
Result<std::int64_t> PruneRequestAnswers(SqlConnection& db, std::int64_t before);

}  // namespace brisk::server::rules
