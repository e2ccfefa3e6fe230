#pragma once
// The wallet's rules, written once over the SQL connection both stores give: every change of a
// player's totals is one conditional update with its ledger row, and every request that moves
// value acts once through the answers kept per request id. Each rule decides its refusals from
// reads before its first change, so a backend runs it without a savepoint of its own.

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
Result<std::int64_t> PruneRequestAnswers(SqlConnection& db, std::int64_t before);

// The player's totals; nullopt for an unknown player.
Result<std::optional<WalletTotals>> ReadTotals(SqlConnection& db, PlayerId player);
// Adds the change to the totals and appends its ledger row, or refuses it whole when a total
// would leave 0..2147483647. A change of nothing writes no row.
Result<WalletResult> ApplyWalletChange(SqlConnection& db, const WalletChange& change);

Result<StepClaimResult> ClaimSteps(SqlConnection& db, const StepClaim& claim, const EarningLimits& limits);

Result<bool> StartAdView(SqlConnection& db, const AdViewStart& view);
Result<AdViewResult> EndAdView(SqlConnection& db, const AdViewEnd& end);
// Marks the session's finished, unused view of `purpose` used; why not when it cannot be.
Result<BonusViewOutcome> RedeemBonusView(SqlConnection& db, const std::string& viewId, PlayerId player,
                                         const std::string& sessionHash, AdPurpose purpose, std::int64_t at);

Result<std::optional<StoredCoinDrop>> FindCoinDrop(SqlConnection& db, const std::string& dropId);
Result<std::optional<StoredCoinDrop>> OpenCoinDrop(SqlConnection& db, PlayerId player);
Result<CoinDropResult> StartCoinDrop(SqlConnection& db, const CoinDropStart& start,
                                     const std::optional<CoinDropClaim>& settle, const EarningLimits& limits);
Result<CoinDropResult> ClaimCoinDrop(SqlConnection& db, const CoinDropClaim& claim, const EarningLimits& limits);

Result<std::vector<AuditFinding>> AuditLedger(SqlConnection& db);

}  // namespace brisk::server::rules
