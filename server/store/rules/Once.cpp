/*
 * Wraps the wallet, ad view and request answer functions as rules for the store to run. Each
 * passes on the function's answer together with whether its write is to be kept.
 */
#include "server/store/rules/Once.h"

#include "server/store/rules/AdViews.h"
#include "server/store/rules/RequestAnswers.h"
#include "server/store/rules/Wallet.h"

namespace brisk::server::rules {

Result<Ruling<OnceReply>> AnswerOnce::operator()(SqlConnection& db) const {
  return Keep(BRISK_TRY(RunOnce(db, key, at, write)));
}

Result<Ruling<WalletResult>> ChangeWallet::operator()(SqlConnection& db) const {
  auto changed = BRISK_TRY(ApplyWalletChange(db, change));
  // Every outcome but Changed is a refusal, so its totals are answered without keeping a write.
  const bool keep = changed.outcome == WalletOutcome::Changed;
  return Ruling<WalletResult>{changed, keep};
}

Result<Ruling<bool>> IssueAdView::operator()(SqlConnection& db) const {
  const bool started = BRISK_TRY(rules::StartAdView(db, view));
  // One flag is both the answer and the decision to keep.
  return Ruling<bool>{started, started};
}

Result<Ruling<std::int64_t>> PruneAnswers::operator()(SqlConnection& db) const {
  return Keep(BRISK_TRY(rules::PruneRequestAnswers(db, before)));
}

}  // namespace brisk::server::rules
