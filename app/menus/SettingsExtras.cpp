/*
 * Stacks four rows of settings controls from a given height down: notifications, sound and motion,
 * links, and text size. Each row's top is worked out from the row above it, so a changed height or
 * gap moves everything below and must be matched in kSettingsExtrasHeight. The visible parts hang
 * under `root`, while the controllers the buttons call are components of `controllers`. The click
 * handlers hold plain references to those components, so `controllers` must live as long as the
 * buttons can be pressed.
 */
#include "app/menus/SettingsExtras.h"

#include <string>

#include "app/core/AppContext.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/menus/BuyDevDrinkScript.h"
#include "app/menus/NotificationTurnOnOff.h"
#include "app/menus/SendMail.h"
#include "app/menus/SoundAndMotionSettings.h"
#include "app/menus/TextSizeChoice.h"
#include "app/menus/TsAndCsURLScript.h"
#include "engine/Button.h"

namespace brisk::app::menus {
namespace {

using engine::GameObject;
namespace anchors = engine::anchors;

constexpr float kRowHeight = kSettingsRowHeight;
constexpr float kLinkGap = 24.0f;
constexpr float kRowGap = 30.0f;

// A small pill, `column` of `columns` across the row.
engine::Button& AddLinkButton(GameObject& row, std::string name, std::string text, int column, int columns) {
  // The pill fills the whole row at first; PlaceColumn then narrows it to its own column.
  engine::Button& button = AddSmallPill(row, std::move(name), std::move(text));
  widgets::PlaceColumn(button.Rect(), column, columns, kLinkGap);
  return button;
}

}  // namespace

engine::Button& AddSmallPill(GameObject& row, std::string name, std::string text) {
  engine::Button& button = widgets::AddSecondaryButton(row, std::move(name), std::move(text), 0.0f);
  // Half the row height, 55 units, gives fully round ends as long as the pill stays one row high.
  button.cornerRadius = kRowHeight * 0.5f;
  if (engine::Label* caption = button.Caption()) caption->SetFontSize(theme::kSmallSize);
  return button;
}

void AddSettingsExtras(GameObject& root, GameObject& controllers, AppContext& context, float top) {
  GameObject& notifications = root.AddChild("NotificationsRow");
  widgets::PlaceRow(notifications.Rect(), top, kRowHeight);
  auto& turnOnOff = controllers.AddComponent<NotificationTurnOnOff>(context);
  turnOnOff.NotiIsOn = context.Platform().push->Permission() == true;
  engine::Label& label = widgets::AddText(notifications, "NotiText", "", theme::kBodySize, theme::kText);
  label.wrap = false;
  label.Rect().Stretch(0.0f, 0.0f, 360.0f, 0.0f);
  turnOnOff.NotiText = &label;
  engine::Button& turnOn = AddSmallPill(notifications, "TurnNotiOnButton", "Turn on");
  // The button is 330 units wide and the label stops 360 short of the right edge, which leaves 30
  // units between them.
  turnOn.Rect().Place(anchors::kRight, {0.0f, 0.0f}, {330.0f, kRowHeight});
  turnOn.onClick = [&turnOnOff] { turnOnOff.TurnNotiOn(); };

  const float soundTop = top + kRowHeight + kRowGap;
  AddSoundAndMotionSettings(root, context, soundTop);

  GameObject& links = root.AddChild("LinkButtons");
  const float linksTop = soundTop + kSoundAndMotionRowHeight + kRowGap;
  widgets::PlaceRow(links.Rect(), linksTop, kRowHeight,
                    theme::kScreenMargin - kLinkGap * 0.5f);
  auto& terms = controllers.AddComponent<TsAndCsURLScript>(context);
  auto& website = controllers.AddComponent<BuyDevDrinkScript>(context);
  auto& mail = controllers.AddComponent<SendMail>(context);
  AddLinkButton(links, "TermsButton", "Terms", 0, 3).onClick = [&terms] { terms.OpenURL(); };
  AddLinkButton(links, "WebsiteButton", "Web site", 1, 3).onClick = [&website] { website.OpenURL(); };
  AddLinkButton(links, "EmailUsButton", "Email us", 2, 3).onClick = [&mail] { mail.EmailUs(); };

  GameObject& textSize = root.AddChild("TextSizeRow");
  // With `top` at 0 the rows start at 0, 140, 254 and 394, and this last one ends at 504, which is
  // kSettingsExtrasHeight.
  widgets::PlaceRow(textSize.Rect(), linksTop + kRowHeight + kRowGap, kRowHeight);
  AddTextSizeChoice(textSize, context);
}

}  // namespace brisk::app::menus
