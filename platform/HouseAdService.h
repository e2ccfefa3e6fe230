#pragma once
// The ad service of this build: house ads served by our own game server. Initialize asks the
// server for the active creatives of both placements and downloads each file into `directory` in
// the background; a placement is ready once one of its creatives is on disk and opens. Show plays
// a rewarded creative on real time (a video decoded frame by frame, or a still for its seconds)
// through Screen(), which the app's overlay draws; Skip ends it after kSkipAfterSeconds. Every
// callback is delivered in Pump().

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdListeners.h"
#include "platform/AdService.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"

namespace brisk::platform {

class VideoDecoder;

struct HouseAdServiceOptions {
  std::string serverBaseUrl;        // no trailing "/"
  std::filesystem::path directory;  // where downloaded creatives are kept; created when missing
  // Seconds on a steady clock; empty: the real one. The ad plays on it, whatever the app's time scale.
  std::function<double()> now;
};

class HouseAdService final : public AdService {
 public:
  static constexpr float kSkipAfterSeconds = 3.0f;
  static constexpr int kListTimeoutSeconds = 10;
  static constexpr int kFileTimeoutSeconds = 60;

  // `http` and `log` outlive the service.
  HouseAdService(HttpClient& http, Logger& log, HouseAdServiceOptions options);
  ~HouseAdService() override;

  bool IsInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode) override;
  void AddListener(AdListener& listener) override { listeners_.Add(listener); }
  void RemoveListener(AdListener& listener) override { listeners_.Remove(listener); }
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement) override;
  void SetBannerPosition(BannerPosition) override {}  // bottom centre is the only one
  void ShowBanner(std::string_view placement) override;
  void HideBanner() override { bannerShown_ = false; }
  void Pump() override;
  AdScreen Screen() const override;
  void Skip() override;

 private:
  struct Creative {
    std::string id;
    std::string placement;
    std::string file;
    float seconds = 0.0f;
    std::filesystem::path path;  // set once downloaded
    HttpRequestPtr download;
  };
  struct Playback;

  double Now() const;
  void TakeList(const HttpOutcome& outcome);
  void TakeDownload(Creative& creative);
  Creative* NextRewarded();
  // Drops a downloaded creative that cannot be played, `why`, and removes its file.
  void Forget(Creative& creative, const std::string& why);
  void AdvancePlayback();
  void EndPlayback(AdShowResult result);

  HttpClient& http_;
  Logger& log_;
  HouseAdServiceOptions options_;
  AdListeners listeners_;
  bool initialized_ = false;
  std::vector<HttpRequestPtr> lists_;
  std::vector<Creative> creatives_;
  std::size_t nextRewarded_ = 0;
  std::unique_ptr<Playback> playback_;
  bool bannerShown_ = false;
  ImagePtr banner_;
};

}  // namespace brisk::platform
