/*
 * Starts coin drops for a price and pays their prizes, keeping one coin_drops row per drop.
 * StartCoinDrop may first settle an earlier drop, then charges the cost and inserts the new row;
 * ClaimCoinDrop checks the drop, redeems an ad view if one is given, and pays. Both pay through
 * PayClaim, which cuts the prize to what is left of the day's limits and records the paid amounts
 * that later claims of that day are measured against.
 */
#include "server/store/rules/CoinDrops.h"

#include <algorithm>

#include "server/store/LedgerReason.h"
#include "server/store/rules/AdViews.h"
#include "server/store/rules/Wallet.h"

namespace brisk::server::rules {
namespace {

// Expects the five columns in the order FindCoinDrop and OpenCoinDrop select them. The seed is
// widened to 64 bits when stored, so narrowing it here gives back the same value.
StoredCoinDrop ReadCoinDrop(const SqlRow& r) {
  return StoredCoinDrop{r.Text(0), r.Int(1), static_cast<int>(r.Int(2)), static_cast<std::uint32_t>(r.Int(3)),
                        r.Int(4) != 0};
}

// What the player was really paid on one day, after the limits, not what the slots promised.
struct DayWinnings {
  std::int64_t coins = 0;
  std::int64_t tickets = 0;
};

// Pays `claim`'s prize, plus one with a redeemed bonus, within the day's bounds, and marks the drop
// claimed; the drop must be the player's and open.
Result<CoinDropResult> PayClaim(SqlConnection& db, const CoinDropClaim& claim, const EarningLimits& limits,
                                bool withBonus) {
  CoinDropResult result;
  result.outcome = CoinDropOutcome::Paid;
  result.paid = claim.prize;
  // The ad's bonus is one more of what the slot pays; a slot that pays nothing stays so.
  if (withBonus && claim.prize.kind == PrizeKind::Tickets) ++result.paid.tickets;
  if (withBonus && claim.prize.kind == PrizeKind::Coins) ++result.paid.coins;
  auto today = BRISK_TRY(db.OneRow("SELECT coalesce(sum(paid_coins), 0), coalesce(sum(paid_tickets), 0) FROM coin_drops "
                                    "WHERE player_id = $1 AND claimed_day = $2",
                                    [](const SqlRow& r) { return DayWinnings{r.Int(0), r.Int(1)}; }, claim.player,
                                    claim.day));
  const DayWinnings won = today.value_or(DayWinnings{});
  // With a limit of 100 and 80 already won, a prize of 30 pays 20. With 120 already won the
  // remainder is held at 0, so a lowered limit cannot turn a prize into a charge. Coins and
  // tickets are bounded separately.
  const auto bounded = [](std::int64_t amount, std::int64_t limit, std::int64_t alreadyWon) {
    return std::min(amount, std::max<std::int64_t>(0, limit - alreadyWon));
  };
  // Kept with the bonus included, so a bonus that is cut off also reports the day's limit.
  const CoinDropPrize asked = result.paid;
  result.paid.coins = bounded(asked.coins, limits.coinDropCoinsPerDay, won.coins);
  result.paid.tickets = bounded(asked.tickets, limits.coinDropTicketsPerDay, won.tickets);
  if (result.paid.coins < asked.coins || result.paid.tickets < asked.tickets) result.limit = EarningLimit::Day;
  // The sum above reads paid_coins and paid_tickets by claimed_day, so the bounded amounts and the
  // day must be stored together. Testing claimed_at again lets only one of two rival claims mark
  // the drop.
  auto marked = BRISK_TRY(db.OneRow("UPDATE coin_drops SET claimed_at = $1, claimed_day = $2, release_x = $3, slot = $4, "
                                     "paid_coins = $5, paid_tickets = $6 "
                                     "WHERE drop_id = $7 AND player_id = $8 AND claimed_at IS NULL RETURNING id",
                                     [](const SqlRow& r) { return r.Int(0); }, claim.at, claim.day,
                                     std::int64_t{claim.releaseX}, std::int64_t{claim.prize.slot}, result.paid.coins,
                                     result.paid.tickets, claim.dropId, claim.player));
  if (!marked) {
    result.outcome = CoinDropOutcome::AlreadyClaimed;
    result.paid = CoinDropPrize{};
    result.limit = EarningLimit::None;
  }
  const WalletChange win{claim.player, result.paid.tickets, result.paid.coins,
                         std::string(LedgerReasonName(LedgerReason::CoinDropWin)), "ClaimCoinDrop.php",
                         claim.requestId, claim.at, {}};
  auto paid = BRISK_TRY(ApplyWalletChange(db, win));
  // The drop is already marked claimed here, so a prize that cannot be credited fails the call
  // instead of returning an outcome.
  if (paid.outcome == WalletOutcome::UnknownPlayer) return Error{"the coin drop's player is gone"};
  if (paid.outcome == WalletOutcome::Refused) return Error{"the coin drop's prize does not fit the wallet"};
  result.totals = paid.totals;
  return result;
}

}  // namespace

// Finds a drop whoever owns it; ClaimCoinDrop compares the player itself.
Result<std::optional<StoredCoinDrop>> FindCoinDrop(SqlConnection& db, const std::string& dropId) {
  return db.OneRow(
      "SELECT drop_id, player_id, board_version, seed, CASE WHEN claimed_at IS NULL THEN 0 ELSE 1 END FROM coin_drops WHERE drop_id = $1",
      ReadCoinDrop, dropId);
}

// Takes the highest row id, so older unclaimed drops stay hidden behind the newest one.
Result<std::optional<StoredCoinDrop>> OpenCoinDrop(SqlConnection& db, PlayerId player) {
  return db.OneRow(
      "SELECT drop_id, player_id, board_version, seed, CASE WHEN claimed_at IS NULL THEN 0 ELSE 1 END FROM coin_drops "
      "WHERE player_id = $1 AND claimed_at IS NULL ORDER BY id DESC LIMIT 1",
      ReadCoinDrop, player);
}

Result<CoinDropResult> StartCoinDrop(SqlConnection& db, const CoinDropStart& start,
                                     const std::optional<CoinDropClaim>& settle, const EarningLimits& limits) {
  // Settled before the charge so that the prize can help pay for the new drop: with 5 coins, a
  // prize of 20 and a cost of 10, the player ends with 15, while the other order would refuse. No
  // ad bonus applies, and the settled amounts are not part of the answer, only of its totals.
  if (settle) BRISK_TRY(PayClaim(db, *settle, limits, false));
  const WalletChange cost{start.player, 0, -start.cost, std::string(LedgerReasonName(LedgerReason::CoinDropCost)),
                          "StartCoinDrop.php", start.requestId, start.at, {}};
  auto charged = BRISK_TRY(ApplyWalletChange(db, cost));
  CoinDropResult result;
  result.totals = charged.totals;
  // Every outcome but Changed ends here, before a drop is inserted. A prize settled above is not
  // taken back by this return.
  if (charged.outcome != WalletOutcome::Changed) {
    result.outcome = CoinDropOutcome::NotEnoughCoins;
    return result;
  }
  BRISK_TRY(db.Run("INSERT INTO coin_drops(drop_id, player_id, board_version, seed, cost, started_at) "
                   "VALUES ($1, $2, $3, $4, $5, $6)",
                   start.dropId, start.player, std::int64_t{start.boardVersion}, std::int64_t{start.seed}, start.cost,
                   start.at));
  result.outcome = CoinDropOutcome::Started;
  result.drop = StoredCoinDrop{start.dropId, start.player, start.boardVersion, start.seed, false};
  return result;
}

Result<CoinDropResult> ClaimCoinDrop(SqlConnection& db, const CoinDropClaim& claim, const EarningLimits& limits) {
  auto drop = BRISK_TRY(FindCoinDrop(db, claim.dropId));
  CoinDropResult result;
  // Another player's drop and a negative slot are answered like a missing drop, before any view is
  // spent.
  if (!drop || drop->player != claim.player || claim.prize.slot < 0) {
    result.outcome = CoinDropOutcome::UnknownDrop;
  } else if (drop->claimed) {
    result.outcome = CoinDropOutcome::AlreadyClaimed;
  } else {
    const bool withBonus = !claim.viewId.empty();
    if (withBonus) {
      // A view issued for another purpose comes back Unknown. With a view given, anything but
      // Redeemed leaves the drop open and unpaid.
      auto view = BRISK_TRY(RedeemBonusView(db, claim.viewId, claim.player, claim.sessionHash, AdPurpose::CoinDrop,
                                             claim.at));
      result.view = view;
    }
    if (result.view == BonusViewOutcome::Redeemed) return PayClaim(db, claim, limits, withBonus);
  }
  result.drop = drop.value_or(StoredCoinDrop{});
  auto totals = BRISK_TRY(ReadTotals(db, claim.player));
  result.totals = totals.value_or(WalletTotals{});
  return result;
}

}  // namespace brisk::server::rules
