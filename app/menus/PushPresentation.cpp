/*
 * Puts the push service's requests on the screen. InstallPushPresentation hooks functions into the
 * service, which can then call for a permission dialog, an in-app banner, the window in front or
 * the subscriber's details. The dialog passes the player's answer back through the callback it was
 * given; the banner runs its callback on a press and then closes. The hooks hold the context by
 * reference, so it has to be alive whenever the service calls them.
 */
#include "app/menus/PushPresentation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "app/core/AppContext.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/RewardFlight.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/menus/InAppNotificationBanner.h"
#include "app/menus/PermissionDialogGuard.h"
#include "engine/Appearance.h"
#include "engine/Application.h"
#include "engine/Panel.h"
#include "engine/UiBuilder.h"

namespace brisk::app::menus {
namespace {

using engine::GameObject;
using engine::Label;
namespace anchors = engine::anchors;

constexpr char kBannerName[] = "PushBanner";
constexpr float kBannerTop = 60.0f;
constexpr float kBannerGap = 24.0f;

// The banner's top edge: below the wallet totals when the screen shows them, so that a reward
// arriving with the notification stays readable.
float BannerTop(const engine::Application& app) {
  float top = kBannerTop;
  for (const std::string_view pill : {kCoinTotalPill, kTicketTotalPill}) {
    // A screen without the totals leaves the top at 60. With a pill whose lower edge is at 150 the
    // banner starts at 174, and the lower of the two pills decides.
    if (const GameObject* total = app.Find(pill)) top = std::max(top, total->WorldRect().Bottom() + kBannerGap);
  }
  return top;
}

// The app's mark: a teal disc with its initial.
void AddAppMark(GameObject& parent, float size) {
  engine::Panel& badge = widgets::AddShape(parent, "AppMark", theme::kPrimary, size * 0.5f);
  badge.Rect().Place(anchors::kLeft, {36.0f, 0.0f}, {size, size});
  Label& initial = widgets::AddText(badge.Object(), "AppMarkText", "B", size * 0.6f, theme::kTextOnPrimary);
  initial.SetBold(true);
  initial.align = engine::TextAlign::kCentre;
}

}  // namespace

GameObject& ShowNotificationPermissionDialog(AppContext& context, platform::PermissionResponse respond) {
  engine::Application& app = context.Engine();
  GameObject& dialog = app.CreateObject("NotificationPermission");
  GameObject& body = widgets::AddNoticeCard(
      dialog, "Permission",
      {.glyph = "!",
       .badgeColour = theme::kGold,
       .title = "Allow notifications?",
       .text = "Brisklane would like to tell you about new competitions, winners and prizes.",
       .textHeight = 160.0f,
       .cardHeight = 980.0f});

  // Covers the way out that no button handles: a dialog destroyed while `answered` is still false
  // is reported to the service as closed.
  auto& guard = dialog.AddComponent<PermissionDialogGuard>();
  guard.closedUnanswered = [&context] { context.Platform().push->PermissionDialogClosed(); };
  auto answer = [&app, &dialog, &guard, respond = std::move(respond)](bool accepted) {
    // Set before the dialog is destroyed, since the guard would otherwise take an answered dialog
    // for one that went without an answer.
    guard.answered = true;
    app.Destroy(dialog);
    if (respond) respond(accepted);
  };
  // Each button keeps its own copy of `answer`, and with it of `respond`.
  widgets::AddPrimaryButton(body, "AllowNotificationsButton", "Allow", 600.0f).onClick = [answer] { answer(true); };
  engine::Button& decline = widgets::AddSecondaryButton(body, "DontAllowNotificationsButton", "Don't Allow", 790.0f);
  decline.normalColour = theme::kCardMuted;
  decline.pressedColour = {220, 228, 240, 255};
  if (Label* caption = decline.Caption()) caption->colour = theme::kTextOnCard;
  widgets::PlaceRow(decline.Rect(), 790.0f, 130.0f);
  decline.onClick = [answer] { answer(false); };
  return dialog;
}

GameObject& ShowInAppNotification(AppContext& context, const platform::PushNotification& notification,
                                  std::function<void()> opened) {
  engine::Application& app = context.Engine();
  // A newer notification takes the earlier banner's place at once, without playing its way out.
  if (GameObject* earlier = app.Find(kBannerName)) app.Destroy(*earlier);
  GameObject& banner = app.CreateObject(kBannerName);
  auto& closer = banner.AddComponent<InAppNotificationBanner>();

  engine::Button& card = engine::ui::AddButton(banner, "PushBannerButton", "", theme::kSmallSize);
  card.Rect().Place(anchors::kTop, {0.0f, BannerTop(app)}, {1005.0f, 250.0f});
  card.normalColour = theme::kCard;
  card.pressedColour = theme::kCardMuted;
  card.cornerRadius = theme::kCardRadius;
  if (Label* empty = card.Caption()) empty->Object().SetActive(false);
  // `closer` sits on the banner that also holds this button, so the reference lasts as long as the
  // button does. The callback runs first, and then the banner begins to leave.
  card.onClick = [&closer, opened = std::move(opened)] {
    if (opened) opened();
    closer.Close();
  };
  GameObject& face = card.Object();
  AddAppMark(face, 120.0f);
  Label& title = widgets::AddText(face, "PushTitle", notification.title, theme::kBodySize, theme::kTextOnCard);
  title.SetBold(true);
  title.wrap = false;
  title.Rect().Place(anchors::kTopLeft, {190.0f, 40.0f}, {780.0f, 70.0f});
  Label& body = widgets::AddText(face, "PushBody", notification.body, theme::kSmallSize, theme::kMutedOnCard);
  body.Rect().Place(anchors::kTopLeft, {190.0f, 115.0f}, {780.0f, 110.0f});

  // The banner drops in from just above its place and rises out, never as far as the totals; it
  // only fades for less motion.
  banner.SetActive(false);
  auto& appearance = banner.AddComponent<engine::Appearance>();
  appearance.motion = engine::AppearanceMotion::kSlideDown;
  // The card moves by the same 24 units that BannerTop keeps free below the totals: with its place
  // at 174 it starts from 150, the pill's lower edge, and so does not cover the amount.
  appearance.slideDistance = kBannerGap;
  appearance.moving = &card.Object();
  appearance.fadeOnly = MotionIsReduced(context);
  appearance.Show();
  return banner;
}

void InstallPushPresentation(AppContext& context) {
  platform::PushService& push = *context.Platform().push;
  push.permissionDialog = [&context](platform::PermissionResponse respond) {
    ShowNotificationPermissionDialog(context, std::move(respond));
  };
  push.inAppPresenter = [&context](const platform::PushNotification& notification, std::function<void()> opened) {
    ShowInAppNotification(context, notification, std::move(opened));
  };
  push.raiseWindow = [&context] { context.Engine().GetRenderer().RaiseWindow(); };
  // Reads the settings anew on each call, so that a player who signs in later is described by the
  // values stored then.
  push.subscriber = [&context] {
    const platform::SettingsStore& settings = context.Settings();
    return platform::PushChannel::Subscriber{{}, settings.GetText(keys::UserID), settings.GetText(keys::Email),
                                             settings.GetText(keys::Token)};
  };
}

}  // namespace brisk::app::menus
