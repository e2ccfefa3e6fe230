// The wallet's part of the storage interface: each request that moves value runs once through
// the answers kept per request id, in one transaction of the backend's.

#include "server/store/SqlStore.h"
#include "server/store/rules/ComingSoon.h"
#include "server/store/rules/Entries.h"
#include "server/store/rules/AdViews.h"
#include "server/store/rules/CoinDrops.h"
#include "server/store/rules/LedgerAudit.h"
#include "server/store/rules/StepClaims.h"
#include "server/store/rules/Wallet.h"
#include "server/store/rules/Once.h"

namespace brisk::server {

// AnswerOnce is given the key, the time and the write together, so the change and its kept reply
// share one transaction. The callers' lambdas capture by reference, which holds because Apply
// returns only when the write is over.
Result<OnceReply> SqlStore::Once(const RequestKey& key, std::int64_t at,
                                 const std::function<Result<std::string>(SqlConnection&)>& write) {
  return Apply(rules::AnswerOnce{key, at, write});
}

Result<OnceReply> SqlStore::ChangeWalletOnce(const RequestKey& key, const WalletChange& change,
                                             const AnswerOf<WalletResult>& answer) {
  return Once(key, change.at, [&](SqlConnection& db) -> Result<std::string> {
    // A failure leaves the lambda here, so no reply is made for a change that did not work.
    auto result = BRISK_TRY(rules::ApplyWalletChange(db, change));
    // Runs inside the transaction and may run again on a retry, so answer must do nothing but
    // build the reply text.
    return answer(result);
  });
}

// Takes no request key and so bypasses Once: calling it twice runs the rule twice. It answers the
// typed result, not a reply text.
Result<WalletResult> SqlStore::ChangeWallet(const WalletChange& change) {
  return Apply(rules::ChangeWallet{change});
}

Result<OnceReply> SqlStore::ClaimSteps(const RequestKey& key, const StepClaim& claim, const EarningLimits& limits,
                                       const AnswerOf<StepClaimResult>& answer) {
  // The time passed to Once is the claim's own, so the kept answer and the claim carry the same
  // moment.
  return Once(key, claim.at, [&](SqlConnection& db) -> Result<std::string> {
    auto result = BRISK_TRY(rules::ClaimSteps(db, claim, limits));
    return answer(result);
  });
}

// Has no request key either, so a repeated call reaches the rule again, and the bool is that run's
// outcome.
Result<bool> SqlStore::StartAdView(const AdViewStart& view) { return Apply(rules::IssueAdView{view}); }

Result<OnceReply> SqlStore::EndAdView(const RequestKey& key, const AdViewEnd& end, const AnswerOf<AdViewResult>& answer) {
  return Once(key, end.at, [&](SqlConnection& db) -> Result<std::string> {
    auto result = BRISK_TRY(rules::EndAdView(db, end));
    return answer(result);
  });
}

Result<std::optional<StoredCoinDrop>> SqlStore::FindCoinDrop(const std::string& dropId) {
  // The lambda already holds dropId, so Reading gets no further arguments. The reference is good
  // because the read has run by the time Reading returns.
  return Reading([&](SqlConnection& db) { return rules::FindCoinDrop(db, dropId); });
}

Result<std::optional<StoredCoinDrop>> SqlStore::OpenCoinDrop(PlayerId player) {
  return Reading([&](SqlConnection& db) { return rules::OpenCoinDrop(db, player); });
}

Result<OnceReply> SqlStore::StartCoinDrop(const RequestKey& key, const CoinDropStart& start,
                                          const std::optional<CoinDropClaim>& settle, const EarningLimits& limits,
                                          const AnswerOf<CoinDropResult>& answer) {
  return Once(key, start.at, [&](SqlConnection& db) -> Result<std::string> {
    // Settling an earlier drop and starting the new one are one rule call in one transaction, so
    // they are kept or dropped together. An empty settle is passed on as it is.
    auto result = BRISK_TRY(rules::StartCoinDrop(db, start, settle, limits));
    return answer(result);
  });
}

Result<OnceReply> SqlStore::ClaimCoinDrop(const RequestKey& key, const CoinDropClaim& claim, const EarningLimits& limits,
                                          const AnswerOf<CoinDropResult>& answer) {
  return Once(key, claim.at, [&](SqlConnection& db) -> Result<std::string> {
    auto result = BRISK_TRY(rules::ClaimCoinDrop(db, claim, limits));
    return answer(result);
  });
}

Result<OnceReply> SqlStore::AddEntry(const RequestKey& key, CompetitionId competition, const std::string& nowLocal,
                                     std::int64_t at, const AnswerOf<EntryResult>& answer) {
  return Once(key, at, [&](SqlConnection& db) -> Result<std::string> {
    // The player comes from the key, so the entry and the kept reply cannot belong to different
    // players. The request id goes to the rule as well.
    auto result = BRISK_TRY(rules::AddEntry(db, competition, key.player, nowLocal, at, key.requestId));
    return answer(result);
  });
}

Result<OnceReply> SqlStore::CountVote(const RequestKey& key, const std::string& name, std::int64_t sentTotal,
                                      std::int64_t at, const AnswerOf<VoteResult>& answer) {
  return Once(key, at, [&](SqlConnection& db) -> Result<std::string> {
    // Takes player and request id from the key, as AddEntry does, but in a different argument
    // order.
    auto result = BRISK_TRY(rules::CountVote(db, name, sentTotal, key.player, at, key.requestId));
    return answer(result);
  });
}

// Runs as a read, outside any write, so it only reports its findings.
Result<std::vector<AuditFinding>> SqlStore::AuditLedger() {
  return Reading([](SqlConnection& db) { return rules::AuditLedger(db); });
}

// Goes straight to Apply, as there is no request whose reply would have to be kept.
Result<std::int64_t> SqlStore::PruneRequestAnswers(std::int64_t before) {
  return Apply(rules::PruneAnswers{before});
}

}  // namespace brisk::server
