#pragma once
// The coin drop's watch-ad offer: its button (on the controller's own object) becomes pressable
// once a rewarded ad is ready, and an ad watched to the end has the game pay the reward plus 1.

#include "app/wallet/RewardedAdController.h"
#include "engine/Button.h"

namespace brisk::app::wallet {

class GameController;

class DropCoinAds final : public RewardedAdController {
 public:
  explicit DropCoinAds(AppContext& context) : RewardedAdController(context) {}

  GameController* GC = nullptr;  // wired by the screen; non-owning

 protected:
  void Start() override;
  void OnRewardedReady() override;
  void OnOwnAdWatched() override;

 private:
  engine::Button* myButton = nullptr;
};

}  // namespace brisk::app::wallet
