/*
 * Turns exchange and step-claim requests into the records the store applies, and reads the ledger
 * back in pages. Exchange and ClaimSteps first check the text a phone sent, and return an empty
 * optional when it fails, before any call to the store. Otherwise they build the change or claim
 * with the clock's time and hand it over with the request key and the caller's `answer`. An empty
 * optional is thus a refused input, while a failed store call comes back as the Result's error.
 */
#include "server/domain/Wallet.h"

#include <algorithm>
#include <limits>

#include "rules/StepClaimRules.h"
#include "server/domain/TextRules.h"
#include "server/store/LedgerReason.h"

namespace brisk::server {

// The columns are id, coins, tickets: {2, 20, 5} sells 5 tickets for 20 coins.
std::vector<TicketOffer> DefaultTicketOffers() { return {{1, 5, 1}, {2, 20, 5}, {3, 35, 10}}; }

Wallet::Wallet(Store& store, const Clock& clock, std::vector<TicketOffer> offers, EarningLimits limits)
    : store_(store), clock_(clock), offers_(std::move(offers)), limits_(limits) {}

Result<std::optional<OnceReply>> Wallet::Exchange(const RequestKey& key, std::string_view offerId,
                                                  const AnswerOf<WalletResult>& answer) {
  const auto id = ParseId(offerId);
  // `id` is an optional: text that does not parse leaves it empty, which equals no offer's id, so
  // malformed and unknown ids end alike.
  const auto offer = std::find_if(offers_.begin(), offers_.end(), [&](const TicketOffer& o) { return id == o.id; });
  if (offer == offers_.end()) return std::optional<OnceReply>();
  const WalletChange change{key.player,
                            offer->tickets,
                            -offer->coins,
                            std::string(LedgerReasonName(LedgerReason::TicketExchange)),
                            key.script,
                            key.requestId,
                            clock_.Now(),
                            {}};
  auto reply = BRISK_TRY(store_.ChangeWalletOnce(key, change, answer));
  return std::optional<OnceReply>(std::move(reply));
}

Result<std::optional<OnceReply>> Wallet::ClaimSteps(const RequestKey& key, const Player& player,
                                                    const std::string& sessionHash, std::string_view steps,
                                                    std::string_view viewId, const AnswerOf<StepClaimResult>& answer) {
  const auto count = ParseTotal(steps);
  if (!count || *count < ::brisk::rules::kMinimumClaimSteps) return std::optional<OnceReply>();
  // One reading of the clock serves both the claim's time and its local day, so the two cannot
  // fall on different sides of midnight.
  const std::int64_t now = clock_.Now();
  const StepClaim claim{player.id, sessionHash, *count, std::string(viewId), now, Clock::LocalDay(now),
                        player.createdAt, key.requestId};
  auto reply = BRISK_TRY(store_.ClaimSteps(key, claim, limits_, answer));
  return std::optional<OnceReply>(std::move(reply));
}

std::optional<std::int64_t> Wallet::HistoryStart(std::string_view before) {
  // Pages hold rows with an id below the start, so the largest 64-bit value begins at the newest
  // row.
  if (before.empty()) return std::numeric_limits<std::int64_t>::max();
  return ParseId(before);
}

Result<std::vector<LedgerEntry>> Wallet::History(PlayerId player, std::int64_t beforeId) {
  return store_.LedgerPage(player, beforeId, kHistoryPage);
}

}  // namespace brisk::server
