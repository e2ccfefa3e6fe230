#pragma once
// Starts the ad service early, so that creatives are downloaded by the time a screen offers an
// ad, and logs whether a rewarded ad is ready.

#include <string>

#include "engine/Component.h"
#include "platform/AdService.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class InitializeAdsScript final : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit InitializeAdsScript(AppContext& context);

  std::string gameId;
  std::string mySurfacingId{platform::kRewardedPlacement};

 protected:
  void Start() override;

 private:
  AppContext& context_;
};

}  // namespace brisk::app::wallet
