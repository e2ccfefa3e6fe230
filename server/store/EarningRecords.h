#pragma once
// What the wallet's rules take and give: each change of a player's coins and tickets is decided
// by the server from what it checked, written as a ledger row with its reason, and answered with
// the totals after it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/MoneyReply.h"
#include "server/store/Records.h"

namespace brisk::server {

using protocol::WalletTotals;

// Makes the reply of a request that moves value from its outcome; the store keeps that reply with
// the request's key in the same transaction, so a repeat gets it back word for word.
template <class Outcome>
using AnswerOf = std::function<std::string(const Outcome&)>;

// A change of both totals, by `tickets` and `coins` (either may be negative), for `reason`.
struct WalletChange {
  PlayerId player = 0;
  std::int64_t tickets = 0;
  std::int64_t coins = 0;
  std::string reason;     // a LedgerReason's stored name
  std::string script;
  std::string requestId;  // empty for the operator's
  std::int64_t at = 0;
  std::string detail;  // what it was for, beside the reason: the competition entered, the steps paid
};

// One of the exchange's offers: `coins` buy `tickets`.
struct TicketOffer {
  std::int64_t id = 0;
  std::int64_t coins = 0;
  std::int64_t tickets = 0;
};

// The bounds of what a player can earn, operator settings.
struct EarningLimits {
  std::int64_t stepsPerMinute = 200;        // no claim pays more steps than this pace since the last claim (0: no bound)
  std::int64_t stepsPerDay = 40'000;        // nor more than this in one day of the operator's time zone
  std::int64_t coinDropCoinsPerDay = 200;   // coins the coin drop pays a player in one such day
  std::int64_t coinDropTicketsPerDay = 10;  // and tickets
  std::int64_t adRewardCoins = 5;           // a rewarded ad watched to the end
};

// A change that would take a total below 0 or above the largest total is refused whole.
enum class WalletOutcome { Changed, Refused, UnknownPlayer };

struct WalletResult {
  WalletOutcome outcome = WalletOutcome::Changed;
  WalletTotals totals;  // after the change; as they stand when refused
};

// Rewarded-ad views the server issued: what a finished view may be redeemed for.
enum class AdPurpose { Coins, Steps, CoinDrop };

// "coins", "steps", "coindrop", as the app sends them and the store keeps them.
inline std::string_view AdPurposeName(AdPurpose purpose) {
  switch (purpose) {
    case AdPurpose::Coins: return "coins";
    case AdPurpose::Steps: return "steps";
    case AdPurpose::CoinDrop: return "coindrop";
  }
  return "coins";
}

inline std::optional<AdPurpose> ParseAdPurpose(std::string_view name) {
  for (AdPurpose purpose : {AdPurpose::Coins, AdPurpose::Steps, AdPurpose::CoinDrop}) {
    if (AdPurposeName(purpose) == name) return purpose;
  }
  return std::nullopt;
}

struct AdViewStart {
  std::string viewId;  // made by the server, random
  PlayerId player = 0;
  std::string sessionHash;
  AdCreativeId creative = 0;
  AdPurpose purpose = AdPurpose::Coins;
  std::int64_t at = 0;
};

enum class AdViewOutcome {
  Recorded,       // the view's end is recorded (a bonus view is now redeemable)
  Paid,           // a "coins" view watched to the end: its reward paid
  UnknownView,    // no such view of this session
  TooSoon,        // "finished" before the creative's length had passed
  AlreadyEnded,   // the view's end was reported before
};

struct AdViewEnd {
  std::string viewId;
  PlayerId player = 0;
  std::string sessionHash;
  std::string result;  // "finished", "skipped" or "failed"
  std::int64_t at = 0;
  std::int64_t rewardCoins = 0;
  std::string requestId;
};

struct AdViewResult {
  AdViewOutcome outcome = AdViewOutcome::Recorded;
  std::int64_t paidCoins = 0;
  WalletTotals totals;
};

// A bonus view to redeem with a claim: it must be this session's, of `purpose`, finished and unused.
enum class BonusViewOutcome { Redeemed, Unknown, NotFinished, Used };

enum class EarningLimit { None, Pace, Day };

struct StepClaim {
  PlayerId player = 0;
  std::string sessionHash;
  std::int64_t steps = 0;       // what the phone claims, at least the minimum claim
  std::string viewId;           // empty, or a "steps" view for the ad bonus
  std::int64_t at = 0;
  std::string day;              // "YYYY-MM-DD" in the operator's time zone
  std::int64_t createdAt = 0;   // the player's, for a first claim's pace bound
  std::string requestId;
};

struct StepClaimResult {
  BonusViewOutcome view = BonusViewOutcome::Redeemed;  // Redeemed also when no view was named
  std::int64_t paidSteps = 0;
  std::int64_t paidCoins = 0;
  EarningLimit limit = EarningLimit::None;
  WalletTotals totals;
};

// A coin drop the server started: the phone plays it from this seed on this board.
struct CoinDropStart {
  std::string dropId;  // made by the server, random
  PlayerId player = 0;
  int boardVersion = 0;
  std::uint32_t seed = 0;
  std::int64_t cost = 0;
  std::int64_t at = 0;
  std::string day;
  std::string requestId;
};

// What one slot pays: coins, tickets or nothing.
enum class PrizeKind { None, Coins, Tickets };
struct CoinDropPrize {
  int slot = -1;
  PrizeKind kind = PrizeKind::None;
  std::int64_t coins = 0;
  std::int64_t tickets = 0;
};

struct StoredCoinDrop {
  std::string dropId;
  PlayerId player = 0;
  int boardVersion = 0;
  std::uint32_t seed = 0;
  bool claimed = false;
};

enum class CoinDropOutcome { Started, Paid, NotEnoughCoins, UnknownDrop, AlreadyClaimed };

struct CoinDropClaim {
  std::string dropId;
  PlayerId player = 0;
  std::string sessionHash;
  std::int32_t releaseX = 0;
  CoinDropPrize prize;  // what the server's replay of the drop reached
  std::string viewId;   // empty, or a "coindrop" view for one more
  std::int64_t at = 0;
  std::string day;
  std::string requestId;
};

struct CoinDropResult {
  CoinDropOutcome outcome = CoinDropOutcome::Started;
  StoredCoinDrop drop;  // the drop started or claimed
  BonusViewOutcome view = BonusViewOutcome::Redeemed;
  CoinDropPrize paid;  // after the bonus and the daily bounds
  EarningLimit limit = EarningLimit::None;
  WalletTotals totals;
};

struct EntryResult {
  EntryOutcome outcome = EntryOutcome::Recorded;
  WalletTotals totals;
};

struct VoteResult {
  VoteOutcome outcome = VoteOutcome::Counted;
  WalletTotals totals;
};

// One difference the audit found between a wallet and its ledger.
struct AuditFinding {
  PlayerId player = 0;
  std::int64_t ledgerRow = 0;  // 0 when the finding is about the wallet itself
  std::string what;
};

}  // namespace brisk::server
