/*
 * Builds the two wallet pills and hands their total labels to the display. AddTotalPill makes one
 * pill with its icon and an empty label, and AddWalletPills places the pair and stores the label
 * pointers in the CurrencyManagerScript.
 */
#include "app/wallet/WalletPills.h"

#include <string>

#include "app/core/Icons.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "engine/Panel.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Label;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr Vec2 kPillSize{250.0f, 100.0f};
constexpr float kPillGap = 30.0f;
// The ticket's notches are cut in the pill's glassy colour as it looks over the navy header.
constexpr engine::Colour kPillSurface{38, 50, 76, 255};

Label& AddTotalPill(GameObject& parent, std::string name, float right, float top, bool coin) {
  // Half the height as radius, 100 / 2 = 50, makes the ends full half circles. The name is read
  // here, before it is moved into the label below.
  engine::Panel& pill = widgets::AddShape(parent, name + "Pill", theme::kSecondary, kPillSize.y / 2.0f);
  pill.Rect().Place(anchors::kTopRight, {-right, top}, kPillSize);
  GameObject& icon = coin ? widgets::AddCoinIcon(pill.Object()) : widgets::AddTicketIcon(pill.Object(), kPillSurface);
  icon.Rect().Place(anchors::kLeft, {24.0f, 0.0f}, coin ? Vec2{64.0f, 64.0f} : Vec2{76.0f, 54.0f});
  Label& total = widgets::AddText(pill.Object(), std::move(name), "", theme::kButtonTextSize, theme::kText);
  total.SetBold(true);
  total.wrap = false;
  total.align = engine::TextAlign::kRight;
  // The ticket icon spans 24 to 24 + 76 = 100, so the text area begins just where it ends.
  total.Rect().Stretch(100.0f, 0.0f, 32.0f, 0.0f);
  return total;
}

}  // namespace

void AddWalletPills(GameObject& parent, CurrencyManagerScript& display, float top) {
  display.CoinAmounttxt = &AddTotalPill(parent, "CoinTotalText", theme::kScreenMargin, top, true);
  // Shifted by a pill's width and the gap, 250 + 30 = 280, to stand left of the coin pill.
  display.TicketAmounttxt =
      &AddTotalPill(parent, "TicketTotalText", theme::kScreenMargin + kPillSize.x + kPillGap, top, false);
}

}  // namespace brisk::app::wallet
