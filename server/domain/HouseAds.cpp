#include "server/domain/HouseAds.h"

#include <algorithm>
#include <charconv>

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

Result<bool> HouseAds::Report(PlayerId player, std::string_view creative, std::string_view result) {
  if (!IsAdResult(result)) return false;
  AdCreativeId id = 0;
  const auto [end, error] = std::from_chars(creative.data(), creative.data() + creative.size(), id);
  if (error != std::errc() || end != creative.data() + creative.size() || id <= 0) return false;
  return store_.RecordAdView(id, player, std::string(result), clock_.Now());
}

}  // namespace brisk::server
