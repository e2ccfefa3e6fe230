#pragma once
// The coin drop, played on the server's word: a start charges the drop's cost and hands the phone
// a drop id, the board's version and a random seed; the claim names where the phone let the coin
// go, and the server replays that drop on the same board from the same seed and pays the slot its
// own replay reaches, within the daily bounds, once. A drop the player left unclaimed is paid at
// the next start, as if released where the coin starts.

#include <optional>
#include <string_view>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/EarningRecords.h"
#include "server/store/Store.h"

namespace brisk::server {

class CoinDrops {
 public:
  // `fixedSeed`, when given, is every drop's seed instead of a random one (demos only).
  CoinDrops(Store& store, const Clock& clock, EarningLimits limits, std::optional<std::uint32_t> fixedSeed = {})
      : store_(store), clock_(clock), limits_(limits), fixedSeed_(fixedSeed) {}

  // Starts a drop of `player`, once per key.
  Result<OnceReply> Start(const RequestKey& key, const AnswerOf<CoinDropResult>& answer);
  // Claims the drop `dropId` released at `releaseX` (whole board units), once per key. nullopt
  // when `releaseX` is no whole number or lies off the slide.
  Result<std::optional<OnceReply>> Claim(const RequestKey& key, const std::string& sessionHash, std::string_view dropId,
                                         std::string_view releaseX, std::string_view viewId,
                                         const AnswerOf<CoinDropResult>& answer);

 private:
  Result<std::optional<CoinDropClaim>> SettlementOfOpenDrop(PlayerId player, std::int64_t now);

  Store& store_;
  const Clock& clock_;
  EarningLimits limits_;
  std::optional<std::uint32_t> fixedSeed_;
};

// What the slot that a replay of `drop` released at `releaseX` reaches pays; nullopt when the
// release lies off the slide or the board version is unknown.
std::optional<CoinDropPrize> ReplayPrize(const StoredCoinDrop& drop, std::int32_t releaseX);

}  // namespace brisk::server
