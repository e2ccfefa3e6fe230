/*
 * Enables the watch-ad button once an ad is ready and the bonus stands, and passes a watched ad's
 * view to the game.
 */
#include "app/wallet/DropCoinAds.h"

#include "app/wallet/GameController.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

void DropCoinAds::Start() {
  myButton = Object().GetComponentInChildren<engine::Button>();
  JoinAdService();
}

void DropCoinAds::OfferBonus(bool offered) {
  offered_ = offered;
  if (myButton == nullptr) return;
  if (!offered) {
    myButton->interactable = false;
  } else if (RewardedReady()) {
    myButton->interactable = true;
  }
}

// An ad arriving while the offer is withdrawn waits for OfferBonus(true) to enable the button.
void DropCoinAds::OnRewardedReady() {
  if (myButton != nullptr && offered_) myButton->interactable = true;
}

void DropCoinAds::OnOwnAdWatched() {
  if (GC != nullptr) GC->CallRewardedAd(WatchedView());
}

}  // namespace brisk::app::wallet
