#pragma once
// The ad service where none serves: it starts, never has an ad ready, fails every show and shows
// no banner. Listeners hear the failures on the main loop like any other service's callbacks.

#include <string>

#include "platform/AdListeners.h"
#include "platform/AdService.h"

namespace brisk::platform {

class UnavailableAdService final : public AdService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(const std::string&, bool) override { initialized_ = true; }
  void AddListener(AdListener& listener) override { listeners_.Add(listener); }
  void RemoveListener(AdListener& listener) override { listeners_.Remove(listener); }
  bool IsReady(std::string_view) const override { return false; }
  void Show(std::string_view placement) override {
    listeners_.QueueFinished(std::string(placement), AdShowResult::kFailed);
  }
  void SetBannerPosition(BannerPosition) override {}
  void ShowBanner(std::string_view) override {}
  void HideBanner() override {}
  void Pump() override { listeners_.Deliver(); }

 private:
  bool initialized_ = false;
  AdListeners listeners_;
};

}  // namespace brisk::platform
