#pragma once
// What the ad service puts over the app, drawn above every screen: a rewarded ad full screen with
// its progress bar, the seconds left and, after a few seconds, the skip control; and the banner at
// the bottom centre. While a rewarded ad plays, from its start callback to its end, the player
// lies over everything and takes every tap, so nothing under it can be pressed through it. The
// controller that asked for the ad reports it to the server. Lives for the whole run.

#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "platform/AdService.h"

namespace brisk::app {

class AppContext;

class AdOverlayScript final : public engine::Component, public platform::AdListener {
 public:
  // `context` outlives the overlay.
  explicit AdOverlayScript(AppContext& context);
  ~AdOverlayScript() override;

  // Wired by AddAdOverlay; non-owning.
  engine::GameObject* player = nullptr;
  engine::ImageView* picture = nullptr;
  engine::GameObject* progressFill = nullptr;
  engine::Label* secondsText = nullptr;
  engine::Button* skipButton = nullptr;
  engine::ImageView* banner = nullptr;

  void OnAdReady(const std::string&) override {}
  void OnAdStarted(const std::string& placement) override;
  void OnAdFinished(const std::string& placement, platform::AdShowResult result) override;
  void OnAdError(const std::string&) override {}

 protected:
  void Update() override;

 private:
  void ShowPlayer(bool shown);

  AppContext& context_;
  bool playing_ = false;  // between the ad's start and end callbacks
};

// Makes the overlay, kept across screen changes. Call once, after the first screen loaded.
AdOverlayScript& AddAdOverlay(AppContext& context);

}  // namespace brisk::app
