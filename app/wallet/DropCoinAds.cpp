/*
 * Links the rewarded-ad events to the offer's button and to the game's payout.
 */
#include "app/wallet/DropCoinAds.h"

#include "app/wallet/GameController.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

void DropCoinAds::Start() {
  // Looked up before joining the ad service, so that a ready call finds the button.
  myButton = Object().GetComponentInChildren<engine::Button>();
  JoinAdService();
}

void DropCoinAds::OnRewardedReady() {
  if (myButton != nullptr) myButton->interactable = true;
}

void DropCoinAds::OnOwnAdWatched() {
  if (GC != nullptr) GC->CallRewardedAd();
}

}  // namespace brisk::app::wallet
