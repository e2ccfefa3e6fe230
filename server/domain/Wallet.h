#pragma once
// The wallet: the server's ticket and coin totals of each player. Nothing a phone sends sets
// them; every change is one the server decided from what it checked itself (an exchange at one of
// its offers, steps within the walking bounds), written with its reason to the append-only ledger
// in the transaction that changes the totals, and made once per request id.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/EarningRecords.h"
#include "server/store/Store.h"

namespace brisk::server {

// The exchange's offers unless the operator sets others: 5 coins for 1 ticket, 20 for 5, 35 for 10.
std::vector<TicketOffer> DefaultTicketOffers();

class Wallet {
 public:
  Wallet(Store& store, const Clock& clock, std::vector<TicketOffer> offers, EarningLimits limits);

  const std::vector<TicketOffer>& Offers() const { return offers_; }
  const EarningLimits& Limits() const { return limits_; }

  // Buys the tickets of the offer whose id `offerId` names, once per key. nullopt when no offer
  // has that id; otherwise the reply `answer` made of the outcome (or the first reply).
  Result<std::optional<OnceReply>> Exchange(const RequestKey& key, std::string_view offerId,
                                            const AnswerOf<WalletResult>& answer);
  // Pays claimed steps within the walking bounds, with the ad bonus when `viewId` names a finished
  // "steps" view of the session. nullopt when `steps` is not a count of at least the minimum claim.
  Result<std::optional<OnceReply>> ClaimSteps(const RequestKey& key, const Player& player,
                                              const std::string& sessionHash, std::string_view steps,
                                              std::string_view viewId, const AnswerOf<StepClaimResult>& answer);
  // A page of the player's wallet history, newest first: at most kHistoryPage rows with an id
  // below `beforeId`.
  static constexpr std::int64_t kHistoryPage = 20;
  Result<std::vector<LedgerEntry>> History(PlayerId player, std::int64_t beforeId);
  // Where a page starts: the row id sent (decimal text), or past every row for empty text;
  // nullopt for anything else.
  static std::optional<std::int64_t> HistoryStart(std::string_view before);

 private:
  Store& store_;
  const Clock& clock_;
  std::vector<TicketOffer> offers_;
  EarningLimits limits_;
};

}  // namespace brisk::server
