/*
 * Initializes the ad service unless another controller already has, then logs the rewarded
 * placement's readiness once, as it stands at that moment; an ad that becomes ready later is not
 * logged here.
 */
#include "app/wallet/InitializeAdsScript.h"

#include "app/core/AppContext.h"
#include "app/wallet/RewardedAdController.h"

namespace brisk::app::wallet {

InitializeAdsScript::InitializeAdsScript(AppContext& context)
    : gameId(context.Platform().config.adsGameId), context_(context) {}

void InitializeAdsScript::Start() {
  platform::AdService& ads = *context_.Platform().ads;
  if (!ads.IsInitialized()) ads.Initialize(gameId, false);
  const char* ready = TrueFalse(ads.IsReady(mySurfacingId));
  context_.Log().Log(ready);
  context_.Log().Log(std::string("Ads Is Ready: ") + ready);
}

}  // namespace brisk::app::wallet
