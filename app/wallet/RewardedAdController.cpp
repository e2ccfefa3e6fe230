/*
 * Turns the ad service's calls to all listeners into hooks for the controller that asked for the
 * ad. ShowRewardedVideo sets `askedForAd_`, OnAdStarted checks it, and OnAdFinished clears it and
 * calls the hook for the outcome. JoinAdService has to run first for these calls to arrive.
 */
#include "app/wallet/RewardedAdController.h"

#include "app/core/AppContext.h"

namespace brisk::app::wallet {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

RewardedAdController::RewardedAdController(AppContext& context)
    : gameId(context.Platform().config.adsGameId), context_(context) {}

RewardedAdController::~RewardedAdController() { LeaveAdService(); }

void RewardedAdController::JoinAdService() {
  platform::AdService& ads = *context_.Platform().ads;
  // Registered before Initialize, so that a ready call made during it is not missed.
  // OnRewardedReady can therefore run more than once, and overrides must bear repeats.
  ads.AddListener(*this);
  listening_ = true;
  if (!ads.IsInitialized()) ads.Initialize(gameId, false);
  // The ready callback may have gone out before this screen opened.
  if (ads.IsReady(mySurfacingId)) OnRewardedReady();
}

void RewardedAdController::LeaveAdService() {
  // Both OnDestroy and the destructor come here; the flag makes the second call do nothing.
  if (!listening_) return;
  context_.Platform().ads->RemoveListener(*this);
  listening_ = false;
}

bool RewardedAdController::RewardedReady() const { return context_.Platform().ads->IsReady(mySurfacingId); }

void RewardedAdController::ShowRewardedVideo() {
  mySurfacingId = platform::kRewardedPlacement;
  // Set before Show, so that a start or failure reported from within that call still counts as
  // this controller's own.
  askedForAd_ = true;
  context_.Platform().ads->Show(mySurfacingId);
}

void RewardedAdController::OnAdReady(const std::string& placement) {
  if (placement == mySurfacingId) OnRewardedReady();
}

void RewardedAdController::OnAdStarted(const std::string&) {
  if (askedForAd_) OnOwnAdStarted();
}

void RewardedAdController::OnAdFinished(const std::string&, platform::AdShowResult result) {
  if (!askedForAd_) return;
  askedForAd_ = false;
  switch (result) {
    case platform::AdShowResult::kFailed:
      context_.Log().Warning(kFailedWarning);
      OnOwnAdFailed();
      break;
    case platform::AdShowResult::kSkipped:
      OnOwnAdSkipped();
      break;
    case platform::AdShowResult::kFinished:
      OnOwnAdWatched();
      break;
  }
}

}  // namespace brisk::app::wallet
