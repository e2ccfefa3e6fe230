/*
 * Hands out creatives for one game id and passes a shown ad from start to end through the store.
 * StartView files a view under a fresh random id; EndView closes it by that id together with the
 * player and session hash. Input that fails a check gives an empty optional, while a store failure
 * leaves through BRISK_TRY as an error.
 */
#include "server/domain/HouseAds.h"

#include <algorithm>
#include <charconv>

#include "server/domain/RandomIds.h"
#include "server/domain/TextRules.h"

namespace brisk::server {

bool HouseAds::IsAdResult(std::string_view result) {
  return std::find(kAdResults.begin(), kAdResults.end(), result) != kAdResults.end();
}

Result<std::optional<std::vector<AdCreative>>> HouseAds::ActiveCreatives(std::string_view gameId,
                                                                         std::string_view placement) {
  if (gameId != gameId_) return std::optional<std::vector<AdCreative>>();
  auto creatives = BRISK_TRY(store_.ListAdCreatives(std::string(placement)));
  return std::optional<std::vector<AdCreative>>(std::move(creatives));
}

Result<std::optional<std::string>> HouseAds::StartView(PlayerId player, const std::string& sessionHash,
                                                     std::string_view creative, std::string_view purpose) {
  const auto id = ParseId(creative);
  const auto kind = ParseAdPurpose(purpose);
  if (!id || !kind) return std::optional<std::string>();
  // The server's own clock stamps both start and end, so no time sent by the phone enters the
  // record.
  AdViewStart view{NewRandomId(), player, sessionHash, *id, *kind, clock_.Now()};
  auto started = BRISK_TRY(store_.StartAdView(view));
  if (!started) return std::optional<std::string>();
  // The id is moved out only now, after StartAdView has read the view.
  return std::optional<std::string>(std::move(view.viewId));
}

Result<std::optional<OnceReply>> HouseAds::EndView(const RequestKey& key, const std::string& sessionHash,
                                                   std::string_view viewId, std::string_view result,
                                                   const AnswerOf<AdViewResult>& answer) {
  // "started" is a known word but ends nothing, and it is recognised by its place: it must stay
  // first in kAdResults.
  if (!IsAdResult(result) || result == kAdResults[0]) return std::optional<OnceReply>();
  const AdViewEnd end{std::string(viewId), key.player, sessionHash, std::string(result),
                      clock_.Now(),        rewardCoins_, key.requestId};
  auto reply = BRISK_TRY(store_.EndAdView(key, end, answer));
  return std::optional<OnceReply>(std::move(reply));
}

}  // namespace brisk::server
