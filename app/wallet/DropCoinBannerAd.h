#pragma once
// The coin drop's banner: at the bottom centre over the screen, shown as soon as the ad service
// is initialized (asked every half second) and hidden by EndBannerAd.

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/AdService.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class DropCoinBannerAd final : public engine::Component {
 public:
  static constexpr float kPollSeconds = 0.5f;

  // `context` outlives the controller.
  explicit DropCoinBannerAd(AppContext& context);

  std::string gameId;
  std::string SurfacingId{platform::kBannerPlacement};

  // Hides the banner; the service keeps it for the next show.
  void EndBannerAd();

 protected:
  void Start() override;
  // Leaving the screen takes its banner along.
  void OnDestroy() override { EndBannerAd(); }

 private:
  engine::Routine<> ShowBannerWhenInitialized();

  AppContext& context_;
};

}  // namespace brisk::app::wallet
