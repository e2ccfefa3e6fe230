#pragma once
// An ad service for tests, steered by the test: it becomes ready when the test says a creative
// is downloaded, records what was shown, and ends a shown ad with the result the test picks.
// Callbacks are queued and delivered in Pump(), as the real service does.

#include <optional>
#include <set>
#include <string>

#include "platform/AdListeners.h"
#include "platform/AdService.h"

namespace brisk::platform {

class FakeAdService final : public AdService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode) override;
  void AddListener(AdListener& listener) override { listeners_.Add(listener); }
  void RemoveListener(AdListener& listener) override { listeners_.Remove(listener); }
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement) override;
  void SetBannerPosition(BannerPosition position) override { bannerPosition = position; }
  void ShowBanner(std::string_view placement) override { bannerShown = std::string(placement); }
  void HideBanner() override { bannerShown.reset(); }
  void Pump() override { listeners_.Deliver(); }

  // Steering: `placement` has a creative downloaded (the ready callback follows once the
  // service is initialized).
  void MakeReady(std::string placement);
  // With this set, Initialize only takes the game id, and the service is initialized when the
  // test calls CompleteInitialize, as a service that starts in the background.
  bool initializesLater = false;
  void CompleteInitialize();
  // Ends the ad that is playing with `result`.
  void EndAd(AdShowResult result);

  int initializeCalls = 0;
  std::string gameId;
  bool testMode = false;
  std::optional<std::string> playing;  // the placement of the ad playing now
  int shows = 0;
  std::optional<BannerPosition> bannerPosition;
  std::optional<std::string> bannerShown;  // the placement of the banner on screen

 private:
  bool initialized_ = false;
  std::set<std::string, std::less<>> downloaded_;
  AdListeners listeners_;
};

}  // namespace brisk::platform
