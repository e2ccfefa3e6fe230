/*
 * Mirrors the ad service's state onto one overlay object. AddAdOverlay builds the player and the
 * banner hidden and wires them into the script; from then on Update polls the service and copies
 * picture, progress, seconds and skip state into the widgets. The start callback raises the player
 * at once and sets a flag that holds it up even while the service has no picture. The end callback
 * only clears that flag and leaves the hiding to Update. The banner follows the polled state
 * alone.
 */
#include "app/core/AdOverlay.h"

#include <cmath>

#include "app/core/AppContext.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "engine/Panel.h"

namespace brisk::app {
namespace {

using engine::GameObject;
namespace anchors = engine::anchors;

constexpr float kBarHeight = 18.0f;
// The foot of the screen that screens leave free for it; the picture keeps its shape inside.
constexpr engine::Vec2 kBannerSize{theme::kCanvasWidth, 120.0f};

}  // namespace

// Registers this object itself with the service, so the destructor has to remove it or later
// callbacks would reach a dead object.
AdOverlayScript::AdOverlayScript(AppContext& context) : context_(context) {
  context_.Platform().ads->AddListener(*this);
}

AdOverlayScript::~AdOverlayScript() { context_.Platform().ads->RemoveListener(*this); }

void AdOverlayScript::Update() {
  const platform::AdScreen screen = context_.Platform().ads->Screen();
  // Either sign is enough: after the end callback clears the flag, a picture the service still
  // reports keeps the player up.
  const bool playing = playing_ || screen.picture != nullptr;
  ShowPlayer(playing);
  if (playing) {
    // Comparing first avoids setting the same picture every frame; a null picture leaves the last
    // one in place.
    if (picture != nullptr && screen.picture != nullptr && picture->Image() != screen.picture) {
      picture->SetImage(screen.picture);
    }
    // At 7.5 of 30 seconds the share is 0.25 and the label reads 23, as 22.5 rounds up. A length
    // of zero gives an empty bar instead of a division by zero, and running past the end is capped
    // at a full bar and 0 seconds.
    const float share = screen.lengthSeconds > 0.0f ? screen.elapsedSeconds / screen.lengthSeconds : 0.0f;
    if (progressFill != nullptr) progressFill->Rect().anchorMax.x = std::fmin(share, 1.0f);
    const int left = static_cast<int>(std::ceil(screen.lengthSeconds - screen.elapsedSeconds));
    widgets::SetText(secondsText, "Reward in " + std::to_string(left < 0 ? 0 : left) + " s");
    widgets::SetShown(skipButton != nullptr ? &skipButton->Object() : nullptr, screen.skippable);
  }
  if (banner != nullptr) {
    widgets::SetShown(&banner->Object(), screen.banner != nullptr);
    if (screen.banner != nullptr && banner->Image() != screen.banner) banner->SetImage(screen.banner);
  }
}

void AdOverlayScript::OnAdStarted(const std::string&) {
  playing_ = true;
  // From the next input pass on, not only from the next each-frame pass.
  ShowPlayer(true);
}

void AdOverlayScript::OnAdFinished(const std::string&, platform::AdShowResult) { playing_ = false; }

void AdOverlayScript::ShowPlayer(bool shown) { widgets::SetShown(player, shown); }

AdOverlayScript& AddAdOverlay(AppContext& context) {
  engine::Application& app = context.Engine();
  GameObject& overlay = app.CreateObject("AdOverlay");
  auto& script = overlay.AddComponent<AdOverlayScript>(context);

  engine::Panel& player = widgets::AddShape(overlay, "AdPlayer", {0, 0, 0, 255}, 0.0f);
  player.Rect().Stretch();
  player.raycastTarget = true;  // takes the pointer: nothing under the ad is pressed
  GameObject& playerObject = player.Object();
  auto& picture = playerObject.AddChild("AdPicture").AddComponent<engine::ImageView>();
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  picture.Rect().Stretch(0.0f, 160.0f, 0.0f, 200.0f);

  engine::Panel& track = widgets::AddShape(playerObject, "AdProgressTrack", theme::kText.Faded(0.25f), kBarHeight / 2);
  track.Rect().Place(anchors::kBottom, {0.0f, -120.0f}, {theme::kCanvasWidth - 2 * theme::kScreenMargin, kBarHeight});
  engine::Panel& fill = widgets::AddShape(track.Object(), "AdProgressFill", theme::kGold, kBarHeight / 2);
  fill.Rect().Stretch();
  // The fill is stretched over the track, so moving its right anchor alone sets the length: 0 is
  // empty, 1 is full.
  fill.Rect().anchorMax.x = 0.0f;
  engine::Label& seconds = widgets::AddText(playerObject, "AdSecondsText", "", theme::kSmallSize, theme::kText);
  seconds.SetBold(true);
  seconds.wrap = false;
  seconds.Rect().Place(anchors::kTopLeft, {theme::kScreenMargin, 60.0f}, {600.0f, 70.0f});
  engine::Button& skip = widgets::AddSecondaryButton(playerObject, "AdSkipButton", "Skip", 0.0f);
  skip.Rect().Place(anchors::kTopRight, {-theme::kScreenMargin, 40.0f}, {260.0f, 110.0f});
  skip.onClick = [&context] { context.Platform().ads->Skip(); };
  playerObject.SetActive(false);

  auto& banner = overlay.AddChild("AdBanner").AddComponent<engine::ImageView>();
  banner.preserveAspect = true;
  banner.Rect().Place(anchors::kBottom, {0.0f, 0.0f}, kBannerSize);
  banner.Object().SetActive(false);

  // Until these are set the script's pointers are null, which Update allows for.
  script.player = &playerObject;
  script.picture = &picture;
  script.progressFill = &fill.Object();
  script.secondsText = &seconds;
  script.skipButton = &skip;
  script.banner = &banner;
  app.DontDestroyOnLoad(overlay);
  return script;
}

}  // namespace brisk::app
