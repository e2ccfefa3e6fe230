#pragma once
// The coin drop's watch-ad offer: its button (on the controller's own object) becomes pressable
// once a rewarded ad is ready, and an ad watched to the end has the game claim the reward plus 1,
// redeeming the server's "coindrop" view of that ad.

#include "app/wallet/RewardedAdController.h"
#include "engine/Button.h"

namespace brisk::app::wallet {

class GameController;

class DropCoinAds final : public RewardedAdController {
 public:
  explicit DropCoinAds(AppContext& context) : RewardedAdController(context) {}

  GameController* GC = nullptr;  // wired by the screen; non-owning

  // Offers the bonus (the button pressable once an ad is ready) or takes the offer back while the
  // drop's reward is being claimed.
  void OfferBonus(bool offered);

 protected:
  void Start() override;
  void OnRewardedReady() override;
  void OnOwnAdWatched() override;
  std::string_view AdPurpose() const override { return "coindrop"; }

 private:
  engine::Button* myButton = nullptr;
  bool offered_ = true;
};

}  // namespace brisk::app::wallet
