#pragma once
// The step screen's ad controller: offers the watch-ad conversion once a rewarded ad is ready,
// pauses the screen's timed behaviour while the ad plays, and has CounterManager claim twice the
// coins plus 2 with the server's id of the view when the ad was watched to the end. A skipped ad
// pays nothing and leaves the claim open for a plain confirmation.

#include "app/wallet/RewardedAdController.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

class CounterManager;
class ConvertPanelMenus;

class StepCounterAdManager final : public RewardedAdController {
 public:
  explicit StepCounterAdManager(AppContext& context) : RewardedAdController(context) {}

  // Wired by the screen; non-owning, each may be null.
  CounterManager* CM = nullptr;
  ConvertPanelMenus* AdUI = nullptr;  // the conversion panel's ad offer
  engine::GameObject* NoAdUI = nullptr;

 protected:
  void Start() override;
  void OnRewardedReady() override { ShowAdOffer(); }
  void OnOwnAdStarted() override;
  void OnOwnAdEnded() override { ResumeTime(); }
  void OnOwnAdWatched() override;
  std::string_view AdPurpose() const override { return "steps"; }

 private:
  void ShowAdOffer();
  void ResumeTime();
};

}  // namespace brisk::app::wallet
