/*
 * Issues rewarded-ad views, ends them, and pays or redeems them, keeping one ad_view_grants row
 * per view. StartAdView inserts the row, EndAdView closes it and pays a coins view on the spot,
 * and RedeemBonusView later spends a finished view for the purpose it was issued for. The row's
 * ended_at and used_at start out null, and updates conditional on them decide which of two rival
 * calls wins. No function here opens a transaction, so grouping the writes is up to the caller.
 */
#include "server/store/rules/AdViews.h"

#include "server/store/LedgerReason.h"
#include "server/store/rules/Wallet.h"

namespace brisk::server::rules {
namespace {

constexpr const char* kRewarded = "Rewarded_Android";

// One grant joined with its creative, as it stood when read. A rival call may change the row
// afterwards, so the updates test the timestamps again instead of relying on these flags.
struct IssuedView {
  std::int64_t id = 0;
  std::string purpose;
  std::int64_t startedAt = 0;
  bool ended = false;
  bool finished = false;
  bool used = false;
  // Compared directly with the difference of two times of the view, so the creative's length and
  // those times must share one unit.
  std::int64_t seconds = 0;
  AdCreativeId creative = 0;
};

// View id, player and session must all match, so a view issued to another session of the same
// player reads as not found.
Result<std::optional<IssuedView>> FindIssuedView(SqlConnection& db, const std::string& viewId, PlayerId player,
                                                 const std::string& sessionHash) {
  return db.OneRow(
      "SELECT g.id, g.purpose, g.started_at, CASE WHEN g.ended_at IS NULL THEN 0 ELSE 1 END, g.finished, CASE WHEN g.used_at IS NULL THEN 0 ELSE 1 END, c.watch_seconds, "
      "g.creative_id FROM ad_view_grants g JOIN ad_creatives c ON c.id = g.creative_id "
      "WHERE g.view_id = $1 AND g.player_id = $2 AND g.session_hash = $3",
      [](const SqlRow& r) {
        return IssuedView{r.Int(0), r.Text(1), r.Int(2), r.Int(3) != 0, r.Int(4) != 0, r.Int(5) != 0, r.Int(6), r.Int(7)};
      },
      viewId, player, SqlBytes{sessionHash});
}

Status CountView(SqlConnection& db, AdCreativeId creative, PlayerId player, const std::string& result, std::int64_t at) {
  return db.Run("INSERT INTO ad_views(creative_id, player_id, result, viewed_at) VALUES ($1, $2, $3, $4)", creative,
                player, result, at);
}

}  // namespace

Result<bool> StartAdView(SqlConnection& db, const AdViewStart& view) {
  auto creative = BRISK_TRY(db.OneRow("SELECT id FROM ad_creatives WHERE id = $1 AND active = 1 AND placement = $2",
                                       [](const SqlRow& r) { return r.Int(0); }, view.creative, kRewarded));
  // Nothing has been written yet, so an inactive creative or one of another placement leaves no
  // grant and no count.
  if (!creative) return false;
  BRISK_TRY(db.Run("INSERT INTO ad_view_grants(view_id, player_id, session_hash, creative_id, purpose, started_at) "
                   "VALUES ($1, $2, $3, $4, $5, $6)",
                   view.viewId, view.player, SqlBytes{view.sessionHash}, view.creative,
                   std::string(AdPurposeName(view.purpose)), view.at));
  BRISK_TRY(CountView(db, view.creative, view.player, "started", view.at));
  return true;
}

Result<AdViewResult> EndAdView(SqlConnection& db, const AdViewEnd& end) {
  AdViewResult result;
  auto view = BRISK_TRY(FindIssuedView(db, end.viewId, end.player, end.sessionHash));
  // Any other result ends the view too, but unwatched and therefore unpaid.
  const bool finished = end.result == "finished";
  if (!view) {
    result.outcome = AdViewOutcome::UnknownView;
  } else if (view->ended) {
    result.outcome = AdViewOutcome::AlreadyEnded;
  } else {
    // The server's own clock times the view: "finished" counts only once the creative's whole
    // length has passed since the server heard "started". A view that ends too soon is spent.
    const bool watched = finished && end.at - view->startedAt >= view->seconds;
    // A view started at 1000 with 30 seconds to watch is watched when it ends at 1030 but not at
    // 1029. Only a coins view is paid here; views of other purposes wait for RedeemBonusView.
    const bool paysNow = watched && view->purpose == AdPurposeName(AdPurpose::Coins);
    // Stores whether the view was watched, not what was reported, so one that ended too soon stays
    // NotFinished for RedeemBonusView. A paid view is marked used in the same update. No returned
    // row means another call ended the view first, and then nothing is counted or paid.
    auto ended = BRISK_TRY(db.OneRow("UPDATE ad_view_grants SET ended_at = $1, finished = $2, used_at = $3 "
                                      "WHERE id = $4 AND ended_at IS NULL RETURNING id",
                                      [](const SqlRow& r) { return r.Int(0); }, end.at, std::int64_t{watched ? 1 : 0},
                                      paysNow ? std::optional<std::int64_t>(end.at) : std::nullopt, view->id));
    result.outcome = !ended                ? AdViewOutcome::AlreadyEnded
                     : finished && !watched ? AdViewOutcome::TooSoon
                                            : AdViewOutcome::Recorded;
    if (ended) BRISK_TRY(CountView(db, view->creative, end.player, end.result, end.at));
    if (ended && paysNow) {
      const WalletChange reward{end.player, 0, end.rewardCoins, std::string(LedgerReasonName(LedgerReason::AdReward)),
                                "ReportAd.php", end.requestId, end.at, {}};
      auto paid = BRISK_TRY(ApplyWalletChange(db, reward));
      // The grant is already marked ended and used at this point, so this is a failure of the
      // whole call and not an ordinary outcome.
      if (paid.outcome != WalletOutcome::Changed) return Error{"the ad's coins do not fit the wallet"};
      result.outcome = AdViewOutcome::Paid;
      result.paidCoins = end.rewardCoins;
      result.totals = paid.totals;
      return result;
    }
  }
  auto totals = BRISK_TRY(ReadTotals(db, end.player));
  result.totals = totals.value_or(WalletTotals{});
  return result;
}

// A view of another purpose answers Unknown, just like a missing one, and is not spent.
Result<BonusViewOutcome> RedeemBonusView(SqlConnection& db, const std::string& viewId, PlayerId player,
                                         const std::string& sessionHash, AdPurpose purpose, std::int64_t at) {
  auto view = BRISK_TRY(FindIssuedView(db, viewId, player, sessionHash));
  if (!view || view->purpose != AdPurposeName(purpose)) return BonusViewOutcome::Unknown;
  if (!view->finished) return BonusViewOutcome::NotFinished;
  if (view->used) return BonusViewOutcome::Used;
  // Conditional, so that two claims of one view at the same moment redeem it once.
  auto redeemed = BRISK_TRY(db.OneRow("UPDATE ad_view_grants SET used_at = $1 WHERE id = $2 AND used_at IS NULL "
                                       "RETURNING id",
                                       [](const SqlRow& r) { return r.Int(0); }, at, view->id));
  // The view was unused when read, so no returned row means a rival claim took it in between.
  return redeemed ? BonusViewOutcome::Redeemed : BonusViewOutcome::Used;
}

}  // namespace brisk::server::rules
