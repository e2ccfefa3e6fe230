#pragma once
// What the three rewarded-ad controllers share: each listens to the ad service from its set-up
// step until it is destroyed, starts the service when no one has, shows the rewarded placement on
// the player's press, and hears the outcome through the hooks below.
//
// The service tells every listener about every ad. A controller reacts to the start and the end
// of an ad only when it asked for that ad itself, so that one watched ad pays one reward even
// while several rewarded controllers are alive.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "platform/AdService.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class RewardedAdController : public engine::Component, public platform::AdListener {
 public:
  static constexpr char kFailedWarning[] = "The ad did not finish due to an error.";

  ~RewardedAdController() override;

  std::string gameId;
  std::string mySurfacingId{platform::kRewardedPlacement};

  // The watch-ad button: plays the rewarded placement.
  void ShowRewardedVideo();

  void OnAdReady(const std::string& placement) final;
  void OnAdStarted(const std::string& placement) final;
  void OnAdFinished(const std::string& placement, platform::AdShowResult result) final;
  void OnAdError(const std::string&) final {}

 protected:
  // `context` outlives the controller.
  explicit RewardedAdController(AppContext& context);

  // Set-up: registers as a listener, initializes the service unless it already is, and takes a
  // rewarded ad that is ready already as ready.
  void JoinAdService();
  bool RewardedReady() const;
  void OnDestroy() override { LeaveAdService(); }

  AppContext& Context() const { return context_; }

  virtual void OnRewardedReady() {}
  virtual void OnOwnAdStarted() {}
  // After the failed warning was logged.
  virtual void OnOwnAdFailed() {}
  virtual void OnOwnAdSkipped() {}
  virtual void OnOwnAdWatched() = 0;

  // What the server pays this controller's ads for: "coins" (the ad reward itself), "steps" or
  // "coindrop" (a bonus that the step claim or the coin-drop claim redeems).
  virtual std::string_view AdPurpose() const { return "coins"; }
  // Inside OnOwnAdWatched: the server's id of the view just watched, to redeem once; empty when
  // the server issued none.
  const std::string& WatchedView() const { return watchedView_; }

 private:
  void LeaveAdService();

  AppContext& context_;
  bool listening_ = false;
  bool askedForAd_ = false;  // an ad this controller asked for has not ended yet
  std::string watchedView_;
};

// "True" or "False", as the ad controllers log yes-or-no answers.
const char* TrueFalse(bool value);

}  // namespace brisk::app::wallet
