#pragma once
// The ad service: rewarded video and banner placements. Every operation is called on the main
// loop, and every callback reaches every registered listener on the main loop, inside the
// service's Pump(), whichever listener asked for the ad.

#include <string>
#include <string_view>

#include "platform/Image.h"

namespace brisk::platform {

// How a shown rewarded ad ended; the numbers are the service's own.
enum class AdShowResult { kFailed = 0, kSkipped = 1, kFinished = 2 };

inline constexpr std::string_view kRewardedPlacement = "Rewarded_Android";
inline constexpr std::string_view kBannerPlacement = "Banner_Android";

enum class BannerPosition { kBottomCentre };

// A receiver of the service's callbacks, registered with AddListener until RemoveListener.
class AdListener {
 public:
  virtual ~AdListener() = default;
  // An ad of `placement` became ready to show.
  virtual void OnAdReady(const std::string& placement) = 0;
  // A rewarded ad of `placement` began to play.
  virtual void OnAdStarted(const std::string& placement) = 0;
  // A rewarded ad of `placement` ended with `result`.
  virtual void OnAdFinished(const std::string& placement, AdShowResult result) = 0;
  // The service could not do something; `message` says what.
  virtual void OnAdError(const std::string& message) = 0;
};

// What the service puts over the app at this moment; the app's ad overlay draws it.
struct AdScreen {
  ImagePtr picture;          // the rewarded ad's current picture; null while none plays
  std::string creativeId;    // the playing creative's id at its server
  float elapsedSeconds = 0.0f;
  float lengthSeconds = 0.0f;
  bool skippable = false;    // Skip() ends the ad now
  ImagePtr banner;           // the banner at the bottom centre; null while hidden
};

class AdService {
 public:
  virtual ~AdService() = default;

  virtual bool IsInitialized() const = 0;
  // Starts the service for `gameId`; a repeated call is accepted and changes nothing.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // `listener` is not owned and must be removed before it is destroyed.
  virtual void AddListener(AdListener& listener) = 0;
  virtual void RemoveListener(AdListener& listener) = 0;
  // True when an ad of `placement` can be shown now.
  virtual bool IsReady(std::string_view placement) const = 0;
  // Plays a rewarded ad of `placement`; the outcome arrives as callbacks (failed when nothing
  // can be played).
  virtual void Show(std::string_view placement) = 0;
  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(std::string_view placement) = 0;
  // Hides the banner and keeps it for the next ShowBanner.
  virtual void HideBanner() = 0;
  // Main loop, once per frame: delivers the callbacks that became due.
  virtual void Pump() = 0;

  // What to draw over the app; services that draw nothing themselves leave it empty.
  virtual AdScreen Screen() const { return {}; }
  // The player's skip control: ends a skippable rewarded ad as skipped.
  virtual void Skip() {}
};

}  // namespace brisk::platform
