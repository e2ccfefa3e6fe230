#pragma once
// What the three rewarded-ad controllers share: each listens to the ad service from its set-up
// step until it is destroyed, starts the service when no one has, shows the rewarded placement on
// the player's press, and hears the outcome through the hooks below.
//
// The service tells every listener about every ad. A controller reacts to the start and the end
// of an ad only when it asked for that ad itself, so that one watched ad pays one reward even
// while several rewarded controllers are alive, and a second press while its ad plays does nothing
// (the service would end the playing ad as failed).
//
// The server pays for views it saw: the controller reports its ad's start to ReportAd.php with
// what the view is for (AdPurpose) and keeps the view id the server answers; the ad's end goes with
// that id, and only once the server has the "finished" is OnOwnAdWatched called, with the id in
// WatchedView(). A "coins" view's "finished" is itself the reward: its reply's totals are stored.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/MoneyRequest.h"
#include "engine/Component.h"
#include "engine/Routine.h"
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

  // The watch-ad button: plays the rewarded placement, unless this controller's ad is under way.
  void ShowRewardedVideo();
  // True from the press until the ad's end has been reported.
  bool AdUnderWay() const { return askedForAd_ || !endReport_.IsDone(); }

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
  // The ad is over, whatever its result; before the hook of the result.
  virtual void OnOwnAdEnded() {}
  // After the failed warning was logged.
  virtual void OnOwnAdFailed() {}
  virtual void OnOwnAdSkipped() {}
  // Once the server has the view's "finished" (or could not be told).
  virtual void OnOwnAdWatched() = 0;

  // What the server pays this controller's ads for: "coins" (the ad reward itself), "steps" or
  // "coindrop" (a bonus that the step claim or the coin-drop claim redeems).
  virtual std::string_view AdPurpose() const { return "coins"; }
  // Inside OnOwnAdWatched: the server's id of the view just watched, to redeem once; empty when
  // the server issued none.
  const std::string& WatchedView() const { return watchedView_; }
  // Inside OnOwnAdWatched: the coins the server said it paid for the view; 0 when it paid none
  // (a bonus view, which a claim redeems) or could not be told.
  std::int64_t PaidCoins() const { return paidCoins_; }

 private:
  void LeaveAdService();
  engine::Routine<> ReportStart();
  engine::Routine<> ReportEnd(platform::AdShowResult result);
  // Sends one report of the view; a refused session logs the player out.
  engine::Routine<MoneyAnswer> Report(std::string result, std::string purposeOrView);

  AppContext& context_;
  bool listening_ = false;
  bool askedForAd_ = false;  // an ad this controller asked for has not ended yet
  bool adStarted_ = false;  // this controller's ad started, so the server has a view to end
  std::string creative_;   // the creative of this controller's ad, from its start
  std::string viewId_;     // the server's id of that view; empty until it answered
  std::string watchedView_;
  std::int64_t paidCoins_ = 0;
  engine::RoutineHandle startReport_;
  engine::RoutineHandle endReport_;
  engine::RoutineHandle loggingOut_;
};

// "True" or "False", as the ad controllers log yes-or-no answers.
const char* TrueFalse(bool value);

}  // namespace brisk::app::wallet
