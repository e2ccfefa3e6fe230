#pragma once
// A watch-ad button that pays 5 coins: pressable once a rewarded ad is ready, and the reward goes
// through CoinAdUpdate when the ad was watched to the end.

#include "app/wallet/RewardedAdController.h"
#include "engine/Button.h"

namespace brisk::app::wallet {

class CoinAdUpdate;

class RewardedAdsButton final : public RewardedAdController {
 public:
  explicit RewardedAdsButton(AppContext& context) : RewardedAdController(context) {}

  // Wired by the screen; non-owning, each may be null.
  engine::Button* PlayButton = nullptr;
  CoinAdUpdate* CAUS = nullptr;

 protected:
  void Start() override;
  void OnRewardedReady() override;
  void OnOwnAdWatched() override;
};

}  // namespace brisk::app::wallet
