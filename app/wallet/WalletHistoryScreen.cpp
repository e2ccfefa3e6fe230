/*
 * Lays out the history screen and turns ledger records into cards. BuildWalletHistoryScreen
 * creates the list, status line and retry button, then wires them into a WalletHistoryManager,
 * which does the loading and calls back for each record. AddHistoryRow builds the card, using
 * ChangeText and HistoryDateText for its wording. The manager shares the status line and retry
 * button with this layout and decides when they are seen.
 */
#include "app/wallet/WalletHistoryScreen.h"

#include <tuple>
#include <vector>

#include "app/core/AppContext.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/SplitText.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/WalletHistoryManager.h"
#include "engine/Panel.h"
#include "engine/VerticalList.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Label;
namespace anchors = engine::anchors;

constexpr float kListTop = 420.0f;
constexpr float kRowHeight = 230.0f;
constexpr float kRowWidth = theme::kCanvasWidth - 2.0f * theme::kScreenMargin;
constexpr float kChangeWidth = 300.0f;

Label& AddRowText(GameObject& row, std::string name, std::string text, float size, engine::Colour colour,
                  engine::Vec2 at, engine::Vec2 box, engine::TextAlign align = engine::TextAlign::kLeft) {
  Label& label = widgets::AddText(row, std::move(name), std::move(text), size, colour);
  label.wrap = false;
  label.align = align;
  label.Rect().Place(anchors::kTopLeft, at, box);
  return label;
}

// Only a leading minus gives the error colour. An empty change would count as success, but
// AddHistoryRow skips those before drawing.
engine::Colour ChangeColour(const std::string& signedChange) {
  return !signedChange.empty() && signedChange.front() == '-' ? theme::kError : theme::kSuccess;
}

void AddHistoryRow(GameObject& list, int index, const protocol::WalletHistoryRecord& record) {
  engine::Panel& card = widgets::AddCard(list, "HistoryRow" + std::to_string(index));
  card.Rect().size = {kRowWidth, kRowHeight};
  GameObject& row = card.Object();
  // The 100 is a margin of 50 on either side of the card. Text starting at 50 with this width ends
  // exactly at changeLeft, so the two columns cannot overlap.
  const float textWidth = kRowWidth - kChangeWidth - 100.0f;
  // A competition's name can be long: the words take a second line rather than run past the changes.
  Label& what = AddRowText(row, "WhatText", record.what, theme::kBodySize, theme::kTextOnCard, {50.0f, 20.0f},
                           {textWidth, 124.0f});
  what.SetBold(true);
  what.wrap = true;
  AddRowText(row, "DateText", HistoryDateText(record.date), theme::kSmallSize, theme::kMutedOnCard, {50.0f, 152.0f},
             {textWidth, 56.0f});
  const float changeLeft = kRowWidth - kChangeWidth - 50.0f;
  const std::string coins = ChangeText(record.coinsChange, "coin", "coins");
  const std::string tickets = ChangeText(record.ticketsChange, "ticket", "tickets");
  // One change sits in the middle of the row; two stand one over the other.
  const bool both = !coins.empty() && !tickets.empty();
  // Each line is 66 high in a card of 230. One line at 82 leaves 82 below it; two lines at 44 and
  // 120 end at 186 and leave 44 below, so both cases are centred.
  float top = both ? 44.0f : 82.0f;
  // Each tuple pairs the text to show with the raw signed change, because the colour is chosen
  // from the raw sign.
  for (const auto& [name, text, change] : {std::tuple{"CoinsChangeText", coins, record.coinsChange},
                                           std::tuple{"TicketsChangeText", tickets, record.ticketsChange}}) {
    // A skipped change must not move top, or a lone ticket change would sit below the middle.
    if (text.empty()) continue;
    AddRowText(row, name, text, theme::kBodySize, ChangeColour(change), {changeLeft, top}, {kChangeWidth, 66.0f},
               engine::TextAlign::kRight)
        .SetBold(true);
    top += 76.0f;
  }
}

}  // namespace

// Works on the text alone, without parsing a number, so its size has no limit here. A change sent
// without a sign gets a plus: "5" becomes "+5 coins".
std::string ChangeText(const std::string& signedChange, const char* one, const char* many) {
  if (signedChange.empty() || signedChange == "0" || signedChange == "+0" || signedChange == "-0") return {};
  const std::string size = signedChange.substr(signedChange.front() == '+' || signedChange.front() == '-' ? 1 : 0);
  const std::string sign = signedChange.front() == '-' ? "-" : "+";
  // The size is compared without its sign, so both "+1" and "-1" take the singular.
  return sign + size + " " + (size == "1" ? one : many);
}

// "2031-02-03-09-05-00" splits into six parts and becomes "2031-02-03 09:05"; the seconds are
// dropped.
std::string HistoryDateText(const std::string& date) {
  const std::vector<std::string> parts = SplitAt(date, '-');
  if (parts.size() != 6) return date;
  return parts[0] + "-" + parts[1] + "-" + parts[2] + " " + parts[3] + ":" + parts[4];
}

void BuildWalletHistoryScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  GameObject& root = *chrome.content;
  const std::string& opener = context.WalletHistoryReturn();
  // The back button leads to the screen recorded in the context as the opener, or to the exchange
  // when none is recorded.
  AddBackButtonTo(chrome, opener.empty() ? screens::TicketExchange : std::string_view(opener));
  widgets::AddTitle(root, "TitleText", "Wallet history", theme::kTopInset);
  widgets::AddBodyText(root, "SubtitleText", "Every change to your coins and tickets", 270.0f, 80.0f)
      .SetFontSize(theme::kSmallSize);

  engine::VerticalList& list = root.AddChild("HistoryList").AddComponent<engine::VerticalList>(24.0f);
  list.Rect().Stretch(0.0f, kListTop, 0.0f, 0.0f);
  list.padding = {0.0f, 20.0f, 0.0f, 220.0f};

  Label& status = widgets::AddText(root, "StatusText", "", theme::kBodySize, theme::kText);
  status.align = engine::TextAlign::kCentre;
  widgets::PlaceRow(status.Rect(), 900.0f, 120.0f);
  engine::Button& retry = widgets::AddSecondaryButton(root, "RetryButton", "Try again", 1060.0f);
  // Hidden from the start; the manager shows it after a failed page and hides it when the next
  // attempt begins.
  retry.Object().SetActive(false);

  auto& manager = root.AddChild("Manager").AddComponent<WalletHistoryManager>(context);
  manager.List = &list;
  manager.StatusText = &status;
  manager.RetryButton = &retry.Object();
  manager.SceneChange = chrome.loadScene;
  // The captured references name the components themselves, not locals of this function, so the
  // callback stays usable after it returns. RowCount() has not yet counted the new row, hence the
  // + 1: the first row is "HistoryRow1".
  manager.AddRow = [&list, &manager](const protocol::WalletHistoryRecord& record) {
    AddHistoryRow(list.Object(), manager.RowCount() + 1, record);
  };
  retry.onClick = [&manager] { manager.LoadMore(); };
}

}  // namespace brisk::app::wallet
