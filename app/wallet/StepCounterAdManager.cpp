/*
 * Stops game time while this controller's ad plays and passes the watched view on for the claim.
 */
#include "app/wallet/StepCounterAdManager.h"

#include "app/core/AppContext.h"
#include "app/wallet/ConvertPanelMenus.h"
#include "app/wallet/CounterManager.h"
#include "engine/Application.h"

namespace brisk::app::wallet {

void StepCounterAdManager::Start() {
  Context().Log().Log("Ads Started");
  JoinAdService();
  Context().Log().Log(TrueFalse(RewardedReady()));
  ShowAdOffer();
}

void StepCounterAdManager::ShowAdOffer() {
  if (AdUI != nullptr) AdUI->adsAvailable = true;
  if (NoAdUI != nullptr) NoAdUI->SetActive(false);
}

void StepCounterAdManager::OnOwnAdStarted() { App().GetTime().SetTimeScale(0.0f); }

// Called at the end of the ad whatever its result, so a failed or skipped one does not leave the
// screen frozen.
void StepCounterAdManager::ResumeTime() { App().GetTime().SetTimeScale(1.0f); }

void StepCounterAdManager::OnOwnAdWatched() {
  if (CM != nullptr) CM->ConfirmAdConvert(WatchedView());
}

}  // namespace brisk::app::wallet
