#pragma once
// The house ads this server serves to the app's ad service: the sponsors' and the operator's
// creatives per placement, and the report of every shown rewarded ad for the operator's figures.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Result.h"
#include "server/domain/Clock.h"
#include "server/store/EarningRecords.h"
#include "server/store/Store.h"

namespace brisk::server {

inline constexpr char kDefaultAdsGameId[] = "4817263";

// How a report may say a shown ad went.
inline constexpr std::array<std::string_view, 4> kAdResults = {"started", "finished", "skipped", "failed"};

class HouseAds {
 public:
  // `gameId` is the game id under which the app asks for ads.
  HouseAds(Store& store, const Clock& clock, std::string gameId, std::int64_t rewardCoins)
      : store_(store), clock_(clock), gameId_(std::move(gameId)), rewardCoins_(rewardCoins) {}

  // The active creatives of `placement`; nullopt for another game's id.
  Result<std::optional<std::vector<AdCreative>>> ActiveCreatives(std::string_view gameId, std::string_view placement);
  // A "started" report: records it and issues a view of `purpose` ("coins", "steps", "coindrop")
  // to the session; its id, or nullopt for an unknown creative or purpose.
  Result<std::optional<std::string>> StartView(PlayerId player, const std::string& sessionHash,
                                               std::string_view creative, std::string_view purpose);
  // The end of the view `viewId`, once per key: a "finished" that comes at least the creative's
  // length after the server received "started" makes the view redeemable, and pays a "coins" view
  // its reward. nullopt for a result other than "finished", "skipped" or "failed".
  Result<std::optional<OnceReply>> EndView(const RequestKey& key, const std::string& sessionHash,
                                           std::string_view viewId, std::string_view result,
                                           const AnswerOf<AdViewResult>& answer);

  static bool IsAdResult(std::string_view result);

 private:
  Store& store_;
  const Clock& clock_;
  std::string gameId_;
  std::int64_t rewardCoins_;
};

}  // namespace brisk::server
