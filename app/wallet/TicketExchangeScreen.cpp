#include "app/wallet/TicketExchangeScreen.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/core/AppContext.h"
#include "app/core/Icons.h"
#include "app/core/LoadScene.h"
#include "app/core/LoadingIconScript.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Spinner.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/CoinAdUpdate.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/PurchaseGate.h"
#include "app/wallet/PurchaseItemInfo.h"
#include "app/wallet/RewardedAdsButton.h"
#include "app/wallet/TicketConversionSlider.h"
#include "app/wallet/TicketOfferList.h"
#include "app/wallet/WalletPills.h"
#include "engine/Panel.h"
#include "engine/RectMask.h"
#include "engine/Scrollbar.h"
#include "engine/UiBuilder.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Label;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr float kWalletTop = 80.0f;
constexpr float kSwitchTop = 520.0f;
constexpr float kViewportTop = 720.0f;
constexpr float kMessageTop = 1700.0f;
// The content sits kContentY above its resting place, so its rows start this far down.
constexpr float kViewTop = -TicketConversionSlider::kContentY;
constexpr float kCardHeight = 280.0f;
constexpr float kCardGap = 48.0f;
constexpr Vec2 kRowButtonSize{280.0f, 130.0f};
constexpr float kColumnWidth = theme::kCanvasWidth - 2.0f * theme::kScreenMargin;

// Rows repeat every 280 + 48 = 328, so with the views' start at 100 the three tops are 100, 428
// and 756.
float CardTop(int index) { return kViewTop + static_cast<float>(index) * (kCardHeight + kCardGap); }

std::string TicketsText(std::int32_t tickets) {
  return std::to_string(tickets) + (tickets == 1 ? " ticket" : " tickets");
}

// A white card at `top` of one view, with a badge on the left and two lines of text.
engine::Panel& AddViewCard(GameObject& view, std::string name, float top, std::string heading, std::string detail,
                           bool ticketBadge) {
  engine::Panel& card = widgets::AddCard(view, std::move(name));
  card.Rect().Place(anchors::kTopLeft, {theme::kScreenMargin, top}, {kColumnWidth, kCardHeight});
  engine::Panel& badge = widgets::AddShape(card.Object(), "Badge", theme::kCardMuted, 40.0f);
  badge.Rect().Place(anchors::kLeft, {50.0f, 0.0f}, {160.0f, 160.0f});
  GameObject& icon = ticketBadge ? widgets::AddTicketIcon(badge.Object(), theme::kCardMuted)
                                 : widgets::AddCoinIcon(badge.Object());
  icon.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, ticketBadge ? Vec2{100.0f, 72.0f} : Vec2{96.0f, 96.0f});

  Label& title = widgets::AddText(card.Object(), "Heading", std::move(heading), theme::kHeadingSize * 0.9f,
                                  theme::kTextOnCard);
  title.SetBold(true);
  title.wrap = false;
  // Room is left on the right for the card's control: an offer's row of states, or a way's button
  // (which ends 50 from the card's edge, with a gap of 20 before it).
  const float textWidth = ticketBadge ? 330.0f : kColumnWidth - 250.0f - 20.0f - kRowButtonSize.x - 50.0f;
  title.Rect().Place(anchors::kTopLeft, {250.0f, 36.0f}, {textWidth, 80.0f});
  Label& text = widgets::AddText(card.Object(), "Detail", std::move(detail), theme::kSmallSize, theme::kMutedOnCard);
  // Three lines of the small size, down to the card's foot.
  text.Rect().Place(anchors::kTopLeft, {250.0f, 118.0f}, {textWidth, 140.0f});
  return card;
}

// One state of an offer's row: a pill in `colour` with a caption, at the card's right edge.
GameObject& AddRowPill(GameObject& card, std::string name, std::string caption, engine::Colour colour,
                       engine::Colour textColour) {
  engine::Panel& pill = widgets::AddShape(card, std::move(name), colour, kRowButtonSize.y / 2.0f);
  // Pills and row buttons have the same place and size, so a change of state swaps them without
  // moving anything.
  pill.Rect().Place(anchors::kRight, {-50.0f, 0.0f}, kRowButtonSize);
  // The loading pill passes an empty caption and gets a spinner instead of a label.
  if (!caption.empty()) {
    Label& text = widgets::AddText(pill.Object(), "Text", std::move(caption), theme::kButtonTextSize, textColour);
    text.SetBold(true);
    text.wrap = false;
    text.align = engine::TextAlign::kCentre;
  }
  return pill.Object();
}

engine::Button& AddRowButton(GameObject& card, std::string name, std::string caption) {
  engine::Button& button = engine::ui::AddButton(card, std::move(name), std::move(caption), theme::kButtonTextSize);
  widgets::StylePrimary(button);
  button.cornerRadius = kRowButtonSize.y / 2.0f;
  button.Rect().Place(anchors::kRight, {-50.0f, 0.0f}, kRowButtonSize);
  return button;
}

// What every offer row shares: the purchase gate, the message line and the way on from too few coins.
struct OfferShared {
  std::shared_ptr<PurchaseGate> gate;
  engine::Label* errorText = nullptr;
  GameObject* earnCoins = nullptr;
};

void AddOffer(GameObject& view, AppContext& context, int index, const TicketOffer& offer, const OfferShared& shared) {
  engine::Panel& card = AddViewCard(view, "TicketOffer" + std::to_string(index + 1), CardTop(index),
                                    TicketsText(offer.tickets), "for " + std::to_string(offer.coinPrice) + " coins",
                                    true);
  GameObject& row = card.Object();
  auto& item = row.AddComponent<PurchaseItemInfo>(context);
  item.OfferID = offer.id;
  item.CoinPrice = offer.coinPrice;
  item.ticketQ = offer.tickets;
  item.Gate = shared.gate;
  item.ErrorText = shared.errorText;
  item.EarnCoinsButton = shared.earnCoins;

  engine::Button& convert = AddRowButton(row, "ConvertButtonGB", "Convert");
  convert.onClick = [&item] { item.ShowState(PurchaseRowState::Confirm); };
  item.ConvertButtonGB = &convert.Object();

  engine::Button& confirm = AddRowButton(row, "ConfirmButtonGB", "Confirm");
  confirm.normalColour = theme::kGold;
  confirm.pressedColour = theme::kGoldDeep;
  confirm.onClick = [&item] { item.convertItem(); };
  item.ConfirmButtonGB = &confirm.Object();

  GameObject& loading = AddRowPill(row, "LoadingButtonGB", "", theme::kCardMuted, theme::kTextOnCard);
  GameObject& spinner = loading.AddChild("Spinner");
  spinner.AddComponent<Spinner>(theme::kSelected);
  spinner.AddComponent<LoadingIconScript>().speed = theme::kSpinnerSpeed;
  spinner.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {90.0f, 90.0f});
  item.LoadingButtonGB = &loading;
  item.DoneButtonGB = &AddRowPill(row, "DoneButtonGB", "Done", theme::kSuccess, theme::kText);
  item.ErrorButtonGB = &AddRowPill(row, "ErrorButtonGB", "Error", theme::kError, theme::kText);
}

// The ad card's watch button: pressable once a rewarded ad is ready, and 5 coins for one watched
// to the end.
void AddWatchAdButton(GameObject& card, AppContext& context) {
  engine::Button& watch = AddRowButton(card, "PlayButton", "Watch");
  watch.normalColour = theme::kGold;
  watch.pressedColour = theme::kGoldDeep;
  watch.disabledColour = theme::kGold.Faded(0.45f);
  watch.interactable = false;
  auto& reward = card.AddComponent<CoinAdUpdate>(context);
  auto& ads = card.AddComponent<RewardedAdsButton>(context);
  ads.PlayButton = &watch;
  ads.CAUS = &reward;
  watch.onClick = [&ads] { ads.ShowRewardedVideo(); };
}

// Under the ways to earn: where the coins went, the wallet history.
void AddHistoryButton(GameObject& view, AppContext& context, LoadScene* switcher) {
  engine::Button& history = widgets::AddSecondaryButton(view, "WalletHistoryButton", "Wallet history", 0.0f);
  history.Rect().Place(anchors::kTopLeft, {theme::kScreenMargin, CardTop(3)}, {kColumnWidth, 130.0f});
  history.onClick = [&context, switcher] {
    context.WalletHistoryReturn() = std::string(screens::TicketExchange);
    if (switcher != nullptr) switcher->Loadscene(std::string(screens::WalletHistory));
  };
}

// The ways to earn coins, each card with its control: to the step screen, a rewarded video here,
// and to the coin drop.
void AddCoinView(GameObject& view, AppContext& context, LoadScene* switcher) {
  struct Way {
    const char* name;
    const char* heading;
    const char* detail;
    const char* buttonName;  // a control to the screen of `screen`; none for the video's own
    const char* caption;
    std::string_view screen;
  };
  const Way kWays[] = {
      {"WalkCard", "Walk", "1 coin per 200 steps.", "WalkButton", "Walk",
       screens::StepCounter},
      {"AdCard", "Videos", "5 coins for a video.", nullptr, nullptr, {}},
      {"CoinDropCard", "Coin drop", "Win coins or tickets.", "CoinDropButton", "Play", screens::CoinDrop},
  };
  for (int i = 0; i < 3; ++i) {
    const Way& way = kWays[i];
    engine::Panel& card = AddViewCard(view, way.name, CardTop(i), way.heading, way.detail, false);
    if (way.buttonName == nullptr) {
      AddWatchAdButton(card.Object(), context);
      continue;
    }
    AddRowButton(card.Object(), way.buttonName, way.caption).onClick = [switcher, screen = way.screen] {
      if (switcher != nullptr) switcher->Loadscene(std::string(screen));
    };
  }
  AddHistoryButton(view, context, switcher);
}

// The two captions over the scrollbar that marks the view; pressing one switches to its view.
void AddViewSwitch(GameObject& root, TicketConversionSlider& slider) {
  GameObject& bar = root.AddChild("ViewSwitch");
  widgets::PlaceRow(bar.Rect(), kSwitchTop, 130.0f);
  engine::Scrollbar& scrollbar = engine::ui::AddScrollbar(bar, "SB");
  scrollbar.handleSize = 0.5f;
  // It marks the view the captions over it switch to; the captions take the presses.
  scrollbar.interactable = false;
  scrollbar.trackColour = theme::kSecondary;
  scrollbar.handleColour = theme::kSelected;
  slider.SB = &scrollbar;

  const auto addCaption = [&bar](std::string name, std::string caption, float left) -> engine::Button& {
    engine::Button& button = engine::ui::AddButton(bar, std::move(name), std::move(caption), theme::kButtonTextSize);
    button.normalColour = {0, 0, 0, 0};
    button.pressedColour = theme::kSecondaryPressed;
    button.cornerRadius = 65.0f;
    if (Label* text = button.Caption()) {
      text->colour = theme::kText;
      text->SetBold(true);
    }
    button.Rect().anchorMin = {left, 0.0f};
    button.Rect().anchorMax = {left + 0.5f, 1.0f};
    button.Rect().size = {0.0f, 0.0f};
    return button;
  };
  addCaption("TicketViewButton", "Tickets", 0.0f).onClick = [&slider] { slider.GoToTicket(); };
  addCaption("CoinViewButton", "Coins", 0.5f).onClick = [&slider] { slider.GoToCoin(); };
}

}  // namespace

// The ticket view's offers, built as the server's list arrives, with the line that says how the
// list and the purchases went.
void AddOfferList(GameObject& ticketView, AppContext& context, engine::Label& errorText, GameObject* earnCoins) {
  auto& list = ticketView.AddComponent<TicketOfferList>(context);
  Label& status = widgets::AddText(ticketView, "OffersStatusText", "", theme::kBodySize, theme::kText);
  status.align = engine::TextAlign::kCentre;
  status.Rect().Place(anchors::kTopLeft, {theme::kScreenMargin, CardTop(0) + 60.0f}, {kColumnWidth, 90.0f});
  list.StatusText = &status;
  engine::Button& retry = widgets::AddSecondaryButton(ticketView, "OffersRetryButton", "Try again", 0.0f);
  retry.Rect().Place(anchors::kTop, {0.0f, CardTop(0) + 190.0f}, {420.0f, 120.0f});
  retry.onClick = [&list] { list.Load(); };
  retry.Object().SetActive(false);
  list.RetryButton = &retry.Object();
  const OfferShared shared{std::make_shared<PurchaseGate>(), &errorText, earnCoins};
  list.AddRow = [&ticketView, &context, shared](const TicketOffer& offer, int index) {
    AddOffer(ticketView, context, index, offer, shared);
  };
}

void BuildTicketExchangeScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  GameObject& root = *chrome.content;
  AddBackButtonTo(chrome, screens::MainMenu);

  // The offers find the wallet display on "Manager".
  auto& display = root.AddChild("Manager").AddComponent<CurrencyManagerScript>(context);
  AddWalletPills(root, display, kWalletTop);
  widgets::AddTitle(root, "TitleText", "Exchange", 280.0f);
  widgets::AddBodyText(root, "SubtitleText", "Turn the coins you earn into tickets", 395.0f, 70.0f);

  auto& slider = root.AddChild("Slider").AddComponent<TicketConversionSlider>();
  AddViewSwitch(root, slider);

  GameObject& viewport = root.AddChild("Viewport");
  viewport.AddComponent<engine::RectMask>();
  viewport.Rect().Stretch(0.0f, kViewportTop, 0.0f, 0.0f);
  GameObject& content = viewport.AddChild("RT");
  content.Rect().Place(anchors::kTopLeft, anchors::kTopLeft, {0.0f, TicketConversionSlider::kContentY},
                       {2.0f * theme::kCanvasWidth, 4.0f * (kCardHeight + kCardGap) + kViewTop});
  slider.RT = &content;

  GameObject& ticketView = content.AddChild("TicketView");
  ticketView.Rect().Place(anchors::kTopLeft, anchors::kTopLeft, {0.0f, 0.0f},
                          {theme::kCanvasWidth, content.Rect().size.y});
  // Under the offers, where the player looks after pressing one.
  engine::Label& errorText = widgets::AddErrorLabel(root, "ErrorText", kMessageTop);
  // Shown with a refusal for too few coins: the coin view lists the ways to earn them.
  engine::Button& earnCoins = widgets::AddSecondaryButton(root, "EarnCoinsButton", "Earn coins", kMessageTop + 130.0f);
  earnCoins.onClick = [&slider, &earnCoins] {
    slider.GoToCoin();
    earnCoins.Object().SetActive(false);
  };
  earnCoins.Object().SetActive(false);
  AddOfferList(ticketView, context, errorText, &earnCoins.Object());

  GameObject& coinView = content.AddChild("CoinView");
  coinView.Rect().Place(anchors::kTopLeft, anchors::kTopLeft, {theme::kCanvasWidth, 0.0f},
                        {theme::kCanvasWidth, content.Rect().size.y});
  AddCoinView(coinView, context, chrome.loadScene);
}

}  // namespace brisk::app::wallet
