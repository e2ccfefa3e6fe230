/*
 * Builds the step screen: the wallet pills, the counter card, the action buttons, the first-time
 * notice and the conversion dialog. The builders create the widgets and store plain pointers to
 * them in CounterManager, StepCounterAdManager and the two view components, which therefore have
 * to exist before their part is built. Presses go to CounterManager directly, or to the ad
 * controller, which calls CounterManager back after a watched ad. The button actions capture these
 * objects by reference, so the objects must stay in place for as long as the buttons can be
 * pressed.
 */
#include "app/wallet/StepCounterScreen.h"

#include "app/core/AppContext.h"
#include "app/core/Icons.h"
#include "app/core/LoadingIconScript.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Spinner.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/ConvertPanelMenus.h"
#include "app/wallet/CounterManager.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/StepManagerScript.h"
#include "app/wallet/StepCounterAdManager.h"
#include "app/wallet/StepProgressView.h"
#include "app/wallet/WalletPills.h"
#include "engine/Panel.h"
#include "engine/UiBuilder.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Label;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr float kHeaderTop = 120.0f;
constexpr float kCardTop = 440.0f;
// The card ends at 440 + 1080 = 1520, which leaves 40 above the error line at 1560. A taller card
// needs the error line and the buttons at 1680 moved as well.
constexpr float kCardHeight = 1080.0f;
constexpr float kBarHeight = 44.0f;
constexpr float kPanelWidth = 945.0f;

Label& AddCardText(GameObject& parent, std::string name, std::string text, float top, float size, bool bold,
                   engine::Colour colour) {
  Label& label = widgets::AddText(parent, std::move(name), std::move(text), size, colour);
  label.SetBold(bold);
  label.align = engine::TextAlign::kCentre;
  // The row is one and a half times the text size: the count, of size 190, gets 285 and so runs
  // from 240 to 525, just above its caption at 530.
  widgets::PlaceRow(label.Rect(), top, size * 1.5f, theme::kCardPadding);
  return label;
}

// A spinner for the inside of a primary button, in the caption's colour; hidden until busy.
GameObject& AddButtonSpinner(engine::Button& button, std::string name) {
  GameObject& wheel = button.Object().AddChild(std::move(name));
  wheel.AddComponent<Spinner>(theme::kTextOnPrimary);
  wheel.AddComponent<LoadingIconScript>().speed = theme::kSpinnerSpeed;
  wheel.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {96.0f, 96.0f});
  // Hidden here, so a caller only has to keep the pointer for showing it later.
  wheel.SetActive(false);
  return wheel;
}

constexpr float kBadgeSize = 140.0f;

// The step screen's icon on a round badge of kBadgeSize; placed by the caller.
GameObject& AddFootprintBadge(GameObject& parent) {
  // A corner radius of half the side, 70 for 140, makes the square a disc.
  engine::Panel& badge = widgets::AddShape(parent, "StepBadge", theme::kSelected.Faded(0.16f), kBadgeSize / 2.0f);
  // Insets of 20 on each side leave the icon a square of 100 inside the badge.
  AddFootprintIcon(badge.Object(), theme::kPrimaryPressed).Rect().Stretch(20.0f, 20.0f, 20.0f, 20.0f);
  return badge.Object();
}

// The count, its progress bar and what a claim would pay, on one white card.
void AddCounterCard(GameObject& root, AppContext& context, CounterManager& counter) {
  engine::Panel& card = widgets::AddCard(root, "CounterCard");
  widgets::PlaceRow(card.Rect(), kCardTop, kCardHeight);
  GameObject& body = card.Object();

  widgets::PlaceCentred(AddFootprintBadge(body).Rect(), 60.0f, {kBadgeSize, kBadgeSize});

  counter.StepText = &AddCardText(body, "StepText", "0", 240.0f, 190.0f, true, theme::kTextOnCard);
  AddCardText(body, "StepCaption", "steps counted", 530.0f, theme::kBodySize, false, theme::kMutedOnCard);

  engine::Panel& track = widgets::AddShape(body, "ProgressTrack", theme::kCardMuted, kBarHeight / 2.0f);
  widgets::PlaceRow(track.Rect(), 660.0f, kBarHeight, theme::kCardPadding + 20.0f);
  // A child of the track, not of the card, so its rectangle is measured against the track.
  engine::Panel& fill = widgets::AddShape(track.Object(), "ProgressFill", theme::kSelected, kBarHeight / 2.0f);
  fill.Rect().Stretch();

  // The view gets the counter and the widgets as pointers; its progress and coin labels are
  // created empty.
  auto& progress = body.AddComponent<StepProgressView>();
  progress.counter = &counter;
  progress.barFill = &fill.Object();
  progress.nextText = &AddCardText(body, "ProgressText", "", 740.0f, theme::kSmallSize, false, theme::kMutedOnCard);

  GameObject& coins = body.AddChild("ClaimCoins");
  widgets::PlaceRow(coins.Rect(), 850.0f, 110.0f, theme::kCardPadding);
  // The radius of 55 is half the row's height of 110, which gives the band round ends.
  engine::Panel& coinsBand = widgets::AddShape(coins, "ClaimCoinsBand", theme::kGold.Faded(0.16f), 55.0f);
  coinsBand.Rect().Stretch();
  widgets::AddCoinIcon(coins).Rect().Place(anchors::kLeft, {36.0f, 0.0f}, {64.0f, 64.0f});
  Label& coinsText = widgets::AddText(coins, "ClaimCoinsText", "", theme::kSmallSize, theme::kTextOnCard);
  coinsText.SetBold(true);
  coinsText.wrap = false;
  // The left inset of 126 clears the coin icon, which starts at 36 and is 64 wide, so it ends at
  // 100.
  coinsText.Rect().Stretch(126.0f, 0.0f, 30.0f, 0.0f);
  progress.coinsText = &coinsText;

  // BuildStepCounterScreen asks the same question for the start button; the two must agree, or the
  // card and the button would contradict each other.
  progress.deviceCountsSteps = context.StepCounter().CountsSteps();
  Label& noSteps = AddCardText(body, "NoStepsText", "This device counts no steps", 985.0f, theme::kSmallSize, true,
                               theme::kError);
  progress.noStepsText = &noSteps.Object();
}

// Shown the first time counting is ever started.
GameObject& AddNotice(GameObject& root) {
  engine::Panel& card = widgets::AddDialog(root, "Notice", "NoticeCard", {kPanelWidth, 1000.0f});
  GameObject& body = card.Object();
  widgets::PlaceCentred(AddFootprintBadge(body).Rect(), 70.0f, {kBadgeSize, kBadgeSize});
  widgets::AddDialogTitle(body, "NoticeTitle", "Counting your steps", 260.0f);
  // The minimum and the rate are written out in this text, so they must be changed together with
  // the claim's rule. By these numbers the smallest claim, 1000 steps, pays 5 coins.
  Label& text = widgets::AddBodyText(body, "NoticeText",
                                     "From now on Brisklane counts your steps whenever it is open. Claim "
                                     "1000 steps or more, and every 200 pay a coin. Steps not yet claimed "
                                     "are kept for you when the app closes.",
                                     410.0f, 340.0f);
  text.colour = theme::kMutedOnCard;
  // AddDialog returns the card, and its parent is the whole dialog. Hiding only the card would
  // leave the rest of the dialog on the screen.
  GameObject& notice = *body.Parent();
  // Capturing the reference binds the dialog object itself, so the action stays valid after this
  // function has returned.
  widgets::AddPrimaryButton(body, "NoticeDismissButton", "Start walking", 800.0f).onClick = [&notice] {
    notice.SetActive(false);
  };
  notice.SetActive(false);
  return notice;
}

// A label and its value on one line of the conversion panel.
Label& AddSummaryRow(GameObject& body, std::string name, std::string caption, float top) {
  // Has to come before the value label is made, because `name` is moved into that label.
  GameObject& row = body.AddChild(name + "Row");
  widgets::PlaceRow(row.Rect(), top, 110.0f, theme::kCardPadding);
  widgets::AddShape(row, "Band", theme::kCardMuted, 30.0f).Rect().Stretch();
  Label& left = widgets::AddText(row, "Caption", std::move(caption), theme::kBodySize, theme::kMutedOnCard);
  left.wrap = false;
  left.Rect().Stretch(40.0f, 0.0f, 40.0f, 0.0f);
  // Fills the same rectangle as the caption; the right alignment set below keeps the two apart, so
  // there is room only for short texts.
  Label& value = widgets::AddText(row, std::move(name), "0", theme::kHeadingSize, theme::kTextOnCard);
  value.SetBold(true);
  value.wrap = false;
  value.align = engine::TextAlign::kRight;
  value.Rect().Stretch(40.0f, 0.0f, 40.0f, 0.0f);
  return value;
}

// A gold pill in the card's column, for the ad's offers.
engine::Button& AddGoldButton(GameObject& parent, std::string name, std::string caption, float top) {
  engine::Button& button = engine::ui::AddButton(parent, std::move(name), std::move(caption), theme::kButtonTextSize);
  // Applied first, so that the gold colours set after it have the last word.
  widgets::StylePrimary(button);
  button.normalColour = theme::kGold;
  button.pressedColour = theme::kGoldDeep;
  button.disabledColour = theme::kGold.Faded(0.45f);
  widgets::PlaceRow(button.Rect(), top, theme::kButtonHeight, theme::kCardPadding);
  return button;
}

// The conversion panel: the claim's steps and coins, its message line, the plain confirm, and
// the ad menu with the watch-ad button and a second plain confirm. The menus start at kMenuTop.
constexpr float kMenuTop = 670.0f;
void AddConvertPanel(GameObject& root, CounterManager& counter, StepCounterAdManager& ads) {
  engine::Panel& card =
      widgets::AddDialog(root, "ConvertPanel", "ConvertCard", {kPanelWidth, ConvertPanelMenus::kCardHeight});
  GameObject& body = card.Object();
  GameObject& panel = *body.Parent();
  counter.ConvertPanel = &panel;
  widgets::AddDialogTitle(body, "ConvertTitle", "Convert your steps", 70.0f);
  // Each summary row is 110 high: this one ends at 310 and the next starts at 330.
  counter.ConvertPanelTotalSteps = &AddSummaryRow(body, "ConvertPanelTotalSteps", "Steps", 200.0f);
  counter.ConvertPanelTotalCoins = &AddSummaryRow(body, "ConvertPanelTotalCoins", "Coins", 330.0f);
  // As an example of this rule, 1370 steps hold six full 200s, so 1200 of them are paid with 6
  // coins and the last 170 bring nothing.
  Label& rule = AddCardText(body, "ConvertRule", "Steps beyond the last full 200 are not paid", 460.0f,
                            theme::kTinySize, false, theme::kMutedOnCard);
  rule.wrap = true;
  counter.ConvertPanelText = &widgets::AddErrorLabel(body, "ConvertPanelText", 505.0f);

  auto& menus = panel.AddComponent<ConvertPanelMenus>();
  ads.AdUI = &menus;

  // The plain menu: the claim's confirm, and the way to the ad menu.
  GameObject& plain = body.AddChild("PlainMenu");
  // Both menus fill the card, so offsets from kMenuTop mean the same place in either of them.
  plain.Rect().Stretch();
  menus.plainMenu = &plain;
  engine::Button& confirm = widgets::AddPrimaryButton(plain, "NonAdConfirmButton", "Confirm", kMenuTop);
  // Places the button again, now across the card between its paddings.
  widgets::PlaceRow(confirm.Rect(), kMenuTop, theme::kButtonHeight, theme::kCardPadding);
  confirm.onClick = [&counter] { counter.ConfirmConvert(); };
  // The plain claim can be confirmed from either menu, so the counter is given a caption and a
  // spinner for each of the two buttons.
  counter.NonAdConfirmText = confirm.Caption();
  counter.NonAdLoadingWheel = &AddButtonSpinner(confirm, "NonAdLoadingWheel");
  engine::Button& more = AddGoldButton(plain, "AdMenuButton", "More coins with an ad", kMenuTop + 200.0f);
  more.onClick = [&menus] { menus.ShowAdMenu(); };
  menus.adMenuButton = &more.Object();

  // The ad menu: twice the coins plus 2 for a watched ad, or the plain confirm after all.
  GameObject& adMenu = body.AddChild("AdMenu");
  adMenu.Rect().Stretch();
  menus.adMenu = &adMenu;
  // By this offer a claim worth 5 coins brings 2 x 5 + 2 = 12.
  AddCardText(adMenu, "AdMenuText", "Watch a short ad for twice the coins plus 2", kMenuTop - 20.0f,
              theme::kSmallSize, false, theme::kMutedOnCard);
  engine::Button& watch = AddGoldButton(adMenu, "AdConfirmButton", "Watch ad", kMenuTop + 60.0f);
  // The ad controller calls ConfirmAdConvert once the ad was watched to the end.
  watch.onClick = [&ads] { ads.ShowRewardedVideo(); };
  counter.AdConfirmText = watch.Caption();
  GameObject& play = watch.Object().AddChild("AdMenuConfirmImage");
  play.Rect().Place(anchors::kLeft, {60.0f, 0.0f}, {70.0f, 70.0f});
  // The play mark is put together from a disc, with half of 70 as its radius, and a ">" as text,
  // so it needs no image.
  widgets::AddShape(play, "Disc", theme::kTextOnPrimary, 35.0f).Rect().Stretch();
  Label& triangle = widgets::AddText(play, "Play", ">", theme::kBodySize, theme::kGold);
  triangle.SetBold(true);
  triangle.align = engine::TextAlign::kCentre;
  counter.AdMenuConfirmImage = &play;
  GameObject& adWheel = AddButtonSpinner(watch, "AdMenuLoadingIcon");
  // Moves the spinner from the button's middle to the play mark's place. The mark's centre lies at
  // 60 + 35 = 95 from the left and the spinner's at 48 + 45 = 93, so one can take the other's
  // place without a visible jump.
  adWheel.Rect().Place(anchors::kLeft, {48.0f, 0.0f}, {90.0f, 90.0f});
  counter.AdMenuLoadingIcon = &adWheel;

  engine::Button& adMenuConfirm =
      widgets::AddSecondaryButton(adMenu, "AdMenuConfirmButton", "Confirm", kMenuTop + 250.0f);
  widgets::PlaceRow(adMenuConfirm.Rect(), kMenuTop + 250.0f, theme::kButtonHeight, theme::kCardPadding);
  // The colours are set again here to suit the card; the caption's colour has to change with them
  // to stay readable.
  adMenuConfirm.normalColour = theme::kCardMuted;
  adMenuConfirm.pressedColour = theme::kBackgroundGlow.Faded(0.3f);
  adMenuConfirm.Caption()->colour = theme::kTextOnCard;
  adMenuConfirm.onClick = [&counter] { counter.ConfirmConvert(); };
  counter.AdMenuConfirmText = adMenuConfirm.Caption();
  // Built by hand because AddButtonSpinner uses the caption colour of primary buttons, while this
  // caption has the card's text colour.
  GameObject& adMenuWheel = adMenuConfirm.Object().AddChild("AdMenuLoadingWheel");
  adMenuWheel.AddComponent<Spinner>(theme::kTextOnCard);
  adMenuWheel.AddComponent<LoadingIconScript>().speed = theme::kSpinnerSpeed;
  adMenuWheel.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {96.0f, 96.0f});
  adMenuWheel.SetActive(false);
  counter.AdMenuLoadingWheel = &adMenuWheel;

  // Leaving without converting keeps the steps counting.
  engine::Button& close = widgets::AddSecondaryButton(body, "ConvertCloseButton", "Not now", 0.0f);
  // Replaces the top of 0 given at creation. The position comes from ConvertPanelMenus, which also
  // receives the card and this button below.
  widgets::PlaceCentred(close.Rect(), ConvertPanelMenus::kCloseTop, {420.0f, 120.0f});
  close.normalColour = theme::kCard;
  close.pressedColour = theme::kCardMuted;
  close.Caption()->colour = theme::kMutedOnCard;
  // Only hides the panel; neither the counter nor the ad controller is called.
  close.onClick = [&panel] { panel.SetActive(false); };
  menus.card = &body;
  menus.closeButton = &close.Object();
}

}  // namespace

// Draws two soles from plain shapes, without an image. The parts are anchored in shares of their
// parent, so the icon follows whatever size the caller gives the returned object.
GameObject& AddFootprintIcon(GameObject& parent, engine::Colour colour) {
  GameObject& icon = parent.AddChild("FootprintIcon");
  // Each sole is a ball and a heel, placed in shares of the icon's square around its centre.
  for (const Vec2 centre : {Vec2{0.26f, 0.58f}, Vec2{0.74f, 0.42f}}) {
    GameObject& foot = icon.AddChild("Sole");
    // The first sole spans 0.11 to 0.41 in width and 0.25 to 0.91 in height, the second 0.59 to
    // 0.89 and 0.09 to 0.75. They stay clear of each other and are offset like two steps of a
    // walk.
    foot.Rect().anchorMin = {centre.x - 0.15f, centre.y - 0.33f};
    foot.Rect().anchorMax = {centre.x + 0.15f, centre.y + 0.33f};
    // No size is added, so the anchors alone set the sole's area.
    foot.Rect().size = {0.0f, 0.0f};
    engine::Panel& ball = widgets::AddShape(foot, "Ball", colour, 0.0f);
    // The ball stops at 0.6 of the sole and the heel begins at 0.7, which leaves a gap between
    // them.
    ball.Rect().anchorMax.y = 0.6f;
    engine::Panel& heel = widgets::AddShape(foot, "Heel", colour, 0.0f);
    heel.Rect().anchorMin = {0.12f, 0.7f};
    heel.Rect().anchorMax = {0.88f, 1.0f};
    heel.Rect().size = {0.0f, 0.0f};
    // A radius beyond half the side rounds a shape fully, whatever size the icon is drawn at.
    ball.cornerRadius = 1000.0f;
    heel.cornerRadius = 1000.0f;
  }
  return icon;
}

void BuildStepCounterScreen(AppContext& context) {
  ScreenChrome chrome = BeginScreen(context.Engine());
  GameObject& root = *chrome.content;
  AddBackButtonTo(chrome, screens::MainMenu);

  GameObject& header = root.AddChild("Header");
  auto& wallet = header.AddComponent<CurrencyManagerScript>(context);
  AddWalletPills(header, wallet, kHeaderTop);
  Label& title = widgets::AddTitle(root, "Title", "Walk and earn", 270.0f);
  title.SetFontSize(theme::kTitleSize * 0.85f);

  GameObject& managerObject = root.AddChild("Manager");
  // Created before the card, the buttons and the dialogs, which store its address or capture it.
  auto& counter = managerObject.AddComponent<CounterManager>(context);
  counter.StepCounterManagerGB = MakeStepManagerTemplate(context);
  counter.CM = &wallet;

  AddCounterCard(root, context, counter);
  counter.ErrorText = &widgets::AddErrorLabel(root, "ErrorText", 1560.0f);
  engine::Button& start = widgets::AddPrimaryButton(root, "StartCounterButton", "Start counting", 1680.0f);
  start.onClick = [&counter] { counter.StartCounting(); };
  // Under the card's "This device counts no steps" the button must not look as if it would count.
  start.interactable = context.StepCounter().CountsSteps();
  counter.StartCounterButton = &start.Object();
  // Takes the same place as the start button, so the two must not be shown together; the counter
  // holds both objects for that.
  engine::Button& claim = widgets::AddPrimaryButton(root, "ClaimButton", "Claim steps", 1680.0f);
  claim.onClick = [&counter] { counter.ClaimSteps(); };
  counter.ClaimButton = &claim.Object();
  engine::Button& coinDrop = widgets::AddSecondaryButton(root, "CoinDropButton", "Win coins in the coin drop",
                                                         1680.0f + theme::kButtonHeight + 30.0f);
  // Copies the switcher pointer out of `chrome`, which is a local and gone by the time the button
  // is pressed.
  coinDrop.onClick = [switcher = chrome.loadScene] { switcher->Loadscene(std::string(screens::CoinDrop)); };
  coinDrop.Object().SetActive(false);
  counter.CoinDropButton = &coinDrop.Object();
  widgets::AddBodyText(root, "HintText",
                       "Steps count on every screen while the app is open. Claimed steps turn into coins; "
                       "coins buy tickets.",
                       2060.0f, 200.0f);

  counter.Notice = &AddNotice(root);
  // Sits on the counter's own object, so the pointer to the counter set next leads to a component
  // of the same object.
  auto& ads = managerObject.AddComponent<StepCounterAdManager>(context);
  ads.CM = &counter;
  // Comes last because it wires the counter and the ad controller to each other's buttons.
  AddConvertPanel(root, counter, ads);
}

}  // namespace brisk::app::wallet
