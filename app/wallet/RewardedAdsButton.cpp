/*
 * Makes the watch button pressable when an ad is ready and, after a watched ad, notifies
 * CoinAdUpdate and flies the coins the server paid from the button.
 */
#include "app/wallet/RewardedAdsButton.h"

#include <string>

#include "app/core/AppContext.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/RewardFlight.h"
#include "app/wallet/CoinAdUpdate.h"

namespace brisk::app::wallet {

void RewardedAdsButton::Start() {
  platform::Logger& log = Context().Log();
  log.Log("Ads Started");
  JoinAdService();
  log.Log(std::string("Is Init: ") + TrueFalse(Context().Platform().ads->IsInitialized()));
  log.Log(std::string("Ads Is Ready: ") + TrueFalse(RewardedReady()));
}

void RewardedAdsButton::OnRewardedReady() {
  if (PlayButton != nullptr) PlayButton->interactable = true;
}

void RewardedAdsButton::OnOwnAdWatched() {
  Context().Log().Log("VidDone");
  // Called even when nothing was paid; the check below holds back only the sound and the flight.
  if (CAUS != nullptr) CAUS->ADWatched();
  if (PaidCoins() <= 0) return;
  PlaySound(Context(), engine::SoundEffect::kClaim);
  // Without a button the flight starts from a default rectangle.
  const engine::RectF from = PlayButton != nullptr ? PlayButton->Object().WorldRect() : engine::RectF{};
  FlyReward(Context(), from, PaidCoins(), RewardUnit::kCoins);
}

}  // namespace brisk::app::wallet
