/*
 * Sets up the ad service for the coin drop and shows its banner once initialization has finished.
 */
#include "app/wallet/DropCoinBannerAd.h"

#include "app/core/AppContext.h"

namespace brisk::app::wallet {

DropCoinBannerAd::DropCoinBannerAd(AppContext& context)
    : gameId(context.Platform().config.adsGameId), context_(context) {}

void DropCoinBannerAd::Start() {
  platform::AdService& ads = *context_.Platform().ads;
  ads.SetBannerPosition(platform::BannerPosition::kBottomCentre);
  ads.Initialize(gameId, false);
  StartCoroutine(ShowBannerWhenInitialized());
}

engine::Routine<> DropCoinBannerAd::ShowBannerWhenInitialized() {
  // Checks before it waits, so a service that is already initialized shows the banner without the
  // half-second delay. There is no time limit: the polling goes on until the service is ready.
  platform::AdService& ads = *context_.Platform().ads;
  while (!ads.IsInitialized()) co_await engine::WaitForSeconds{kPollSeconds};
  ads.ShowBanner(SurfacingId);
}

void DropCoinBannerAd::EndBannerAd() { context_.Platform().ads->HideBanner(); }

}  // namespace brisk::app::wallet
