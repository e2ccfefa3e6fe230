/*
 * Assembles the coin-drop screen: header with wallet, board, controllers, prize chips, drop
 * controls, reward popup, confetti and first-visit notice. The helpers create the widgets and
 * store pointers to them in the controllers, chiefly GameController, while the buttons call back
 * into those controllers by reference. One rules layout supplies the drawn board, the slots, the
 * coin, the slide limits and the drop cost, so what the player sees agrees with the rules. The
 * order of building matters twice: a controller must exist before a helper wires it, and later
 * children of the root lie over earlier ones.
 */
#include "app/wallet/CoinDropScreen.h"

#include <string>

#include "app/core/AppContext.h"
#include "app/core/Icons.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/CoinDropBoard.h"
#include "app/wallet/CoinDropNotice.h"
#include "app/wallet/CoinDropPictures.h"
#include "app/wallet/CoinDropTemplates.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/DropCoinAds.h"
#include "app/wallet/DropCoinBannerAd.h"
#include "app/wallet/DropCoinManager.h"
#include "app/wallet/GameController.h"
#include "app/wallet/UIProfileController.h"
#include "app/wallet/WalletPills.h"
#include "engine/Appearance.h"
#include "engine/ImageView.h"
#include "engine/ParticleSystem.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Label;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr float kHeaderRow = 70.0f;

// Turns each slot of the rules into what the game needs to show and pay it, keeping the rules'
// order.
std::vector<MultiDimensionalArray> MakeSlots(const rules::CoinDropBoard& board) {
  // Drawn once per run: the pictures never change, and every visit shares them.
  static const platform::ImagePtr coin = MakeCoinPicture();
  static const platform::ImagePtr ticket = MakeTicketPicture();
  static const platform::ImagePtr coinConfetti = MakeCoinConfetti();
  static const platform::ImagePtr starConfetti = MakeStarConfetti();
  std::vector<MultiDimensionalArray> slots;
  for (const rules::SlotReward& setting : board.slots) {
    // RewardEnum::Money stands for tickets here; any other kind gets the coin picture and round
    // confetti.
    const bool tickets = setting.kind == RewardEnum::Money;
    slots.push_back({setting.kind, MakeRewardTemplate(setting.kind), tickets ? ticket : coin,
                     tickets ? starConfetti : coinConfetti, setting.amount});
  }
  return slots;
}

// Returns the wallet display because the game and the drop manager both need it; it has to be
// built before they are wired.
CurrencyManagerScript& AddHeader(GameObject& root, AppContext& context) {
  GameObject& header = root.AddChild("Header");
  auto& wallet = header.AddComponent<CurrencyManagerScript>(context);
  AddWalletPills(header, wallet, kHeaderRow + 10.0f);
  widgets::AddTitle(header, "TitleText", "Coin Drop", 220.0f);
  widgets::AddBodyText(header, "SubtitleText", "Drop the coin and win what its slot shows", 345.0f, 70.0f)
      .SetFontSize(theme::kSmallSize);
  return wallet;
}

// The prize panel: one chip per kind of prize, shown by the controller when a slot pays it.
UIProfileController& AddPrizePanel(GameObject& root, GameObject& controllers) {
  GameObject& panel = root.AddChild("UIProfilePanel");
  widgets::PlaceCentred(panel.Rect(), 450.0f, {760.0f, 100.0f});
  auto& profile = controllers.AddComponent<UIProfileController>();
  const auto addChip = [&](std::string name, std::string caption, RewardEnum kind, float x) {
    engine::Panel& chip = widgets::AddShape(panel, std::move(name), theme::kSecondary, 50.0f);
    chip.Rect().Place(anchors::kCentre, {x, 0.0f}, {360.0f, 100.0f});
    GameObject& icon = kind == RewardEnum::Gold ? widgets::AddCoinIcon(chip.Object())
                                                : widgets::AddTicketIcon(chip.Object(), {38, 50, 76, 255});
    // Icons begin at 28 and end at 88 for the coin or 98 for the ticket, so the caption's left
    // inset of 118 clears both.
    icon.Rect().Place(anchors::kLeft, {28.0f, 0.0f}, kind == RewardEnum::Gold ? Vec2{60.0f, 60.0f} : Vec2{70.0f, 50.0f});
    Label& text = widgets::AddText(chip.Object(), "Caption", std::move(caption), theme::kSmallSize, theme::kText);
    text.wrap = false;
    text.verticalAlign = engine::VerticalAlign::kMiddle;
    text.Rect().Stretch(118.0f, 0.0f, 20.0f, 0.0f);
    // Chips start hidden; each is listed with its kind, which is how the controller can tell them
    // apart.
    chip.Object().SetActive(false);
    profile.UIProfileElements.push_back({kind, &chip.Object()});
  };
  // Chips 360 wide centred at -195 and 195 leave 30 units between them and 5 at each end of the
  // 760-unit panel.
  addChip("CoinsElement", "Win coins", RewardEnum::Gold, -195.0f);
  addChip("TicketsElement", "Win tickets", RewardEnum::Money, 195.0f);
  return profile;
}

// The drop button with the cost on a gold badge, the error line above it, and the banner's place.
void AddControls(GameObject& root, AppContext& context, GameController& game, LoadScene& switcher) {
  // Fills in the game's pointers to the error line, button, cost text and earn button, so it must
  // run after the GameController has been created.
  game.ErrorText = &widgets::AddErrorLabel(root, "ErrorText", 2058.0f);
  engine::Button& drop = widgets::AddPrimaryButton(root, "DropButton", "Drop", 2150.0f);
  widgets::PlaceCentred(drop.Rect(), 2150.0f, {640.0f, theme::kButtonHeight});
  drop.interactable = false;  // until the slots are out
  // The caption gives up 220 units on the right: the badge takes 190 plus its 28-unit inset, 218
  // in all.
  drop.Caption()->Rect().Stretch(0.0f, 0.0f, 220.0f, 0.0f);
  drop.onClick = [&game] { game.DropCoin(); };
  engine::Panel& badge = widgets::AddShape(drop.Object(), "DropCostBadge", theme::kTextOnPrimary.Faded(0.85f), 50.0f);
  badge.Rect().Place(anchors::kRight, {-28.0f, 0.0f}, {190.0f, 100.0f});
  widgets::AddCoinIcon(badge.Object()).Rect().Place(anchors::kLeft, {18.0f, 0.0f}, {60.0f, 60.0f});
  // Created empty, since the cost reaches the controller separately through game.dropCost. Its
  // left inset of 80 clears the coin icon, which ends at 78.
  Label& cost = widgets::AddText(badge.Object(), "DropCostText", "", theme::kButtonTextSize, theme::kGold);
  cost.SetBold(true);
  cost.wrap = false;
  cost.align = engine::TextAlign::kCentre;
  cost.verticalAlign = engine::VerticalAlign::kMiddle;
  cost.Rect().Stretch(80.0f, 0.0f, 12.0f, 0.0f);
  game.dropButton = &drop;
  game.dropCostText = &cost;

  // Over the prize chips, shown when a drop was refused for too few coins: no prize is in reach
  // until the player has earned them.
  engine::Button& earn = widgets::AddPrimaryButton(root, "EarnCoinsButton", "Earn coins with steps", 0.0f);
  // The same place and size as the prize panel, so the button covers the chips exactly when it is
  // shown.
  widgets::PlaceCentred(earn.Rect(), 450.0f, {760.0f, 100.0f});
  earn.onClick = [&switcher] { switcher.Loadscene(std::string(screens::StepCounter)); };
  earn.Object().SetActive(false);
  game.earnCoinsButton = &earn.Object();

  // The banner lies over the screen's foot, drawn by the ad service.
  root.AddChild("DropCoinBannerAd").AddComponent<DropCoinBannerAd>(context);
}

// The reward popup: the prize's picture and amount over a dimmed board, and the claim button. The
// watch-ad offer ("DropCoinAds") becomes pressable once a rewarded ad is ready.
void AddPopup(GameObject& root, AppContext& context, GameController& game) {
  engine::Panel& scrim = widgets::AddShape(root, "RewardPopup", theme::kScrim, 0.0f);
  // The scrim takes the touches that miss the card, so the drop button and board beneath cannot be
  // pressed while the popup is open.
  scrim.raycastTarget = true;
  engine::Panel& card = widgets::AddCard(scrim.Object(), "RewardCard");
  card.Rect().Place(anchors::kCentre, {0.0f, -40.0f}, {900.0f, 1300.0f});
  GameObject& body = card.Object();
  Label& title = widgets::AddTitle(body, "RewardTitle", "You won!", 70.0f);
  title.colour = theme::kTextOnCard;
  // The glow is a circle, its radius half its side. Its centre at 230 + 190 and the icon's at 290
  // + 130 are both 420, so the icon sits in the middle of it.
  engine::Panel& glow = widgets::AddShape(body, "RewardGlow", theme::kGold.Faded(0.22f), 190.0f);
  widgets::PlaceCentred(glow.Rect(), 230.0f, {380.0f, 380.0f});
  // Left without a picture: the icon belongs to the prize won, and the game gets a pointer to it
  // below. Keeping the aspect lets the square coin and the wider ticket share one box.
  auto& icon = body.AddChild("RewardIcon").AddComponent<engine::ImageView>();
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  widgets::PlaceCentred(icon.Rect(), 290.0f, {260.0f, 260.0f});
  // The amount with its unit ("2 coins"), two lines high for the longer ones.
  Label& amount = widgets::AddText(body, "RewardAmount", "", theme::kTitleSize, theme::kGoldDeep);
  amount.SetBold(true);
  amount.align = engine::TextAlign::kCentre;
  widgets::PlaceRow(amount.Rect(), 600.0f, 200.0f);
  game.claimErrorText = &widgets::AddErrorLabel(body, "ClaimErrorText", 798.0f);
  engine::Button& claim = widgets::AddPrimaryButton(body, "ClaimButton", "Claim", 900.0f);
  claim.onClick = [&game] { game.ClaimReward(); };
  game.claimButton = &claim;

  GameObject& ads = body.AddChild("DropCoinAds");
  engine::Button& watch = widgets::AddSecondaryButton(ads, "WatchAdButton", "Watch an ad for +1", 1090.0f);
  // On the white card the glassy button would vanish: a navy pill instead.
  watch.normalColour = theme::kTextOnCard;
  watch.pressedColour = theme::kTextOnCard.Faded(0.8f);
  watch.disabledColour = theme::kTextOnCard.Faded(0.3f);
  watch.interactable = false;
  // The offer and the game point at each other, and both links are needed: the offer reports to
  // the game, and the game can reach the offer.
  auto& offer = ads.AddComponent<DropCoinAds>(context);
  offer.GC = &game;
  game.adOffer = &offer;
  watch.onClick = [&offer] { offer.ShowRewardedVideo(); };
  // Hidden from the start; the game receives the scrim, not the card, as popupPanel, so switching
  // that one object shows or hides the whole popup.
  scrim.Object().SetActive(false);
  // The scrim fades in and the card grows into place; both only fade for less motion.
  auto& appearance = scrim.Object().AddComponent<engine::Appearance>();
  appearance.moving = &card.Object();
  // Read once while the screen is built, so a changed motion setting applies from the next time
  // the screen is built.
  appearance.fadeOnly = MotionIsReduced(context);

  game.popupPanel = &scrim.Object();
  game.rewardIcon = &icon;
  game.rewardAmount = &amount;
}

// Sets up the burst but not the shape of its pieces, which each slot carries for its kind of
// prize. The pieces are near white so that these tints show as they are.
engine::ParticleSystem& AddConfetti(GameObject& root) {
  GameObject& effect = root.AddChild("ConfettiEffect");
  effect.Rect().Place(anchors::kTop, anchors::kCentre, {0.0f, 1150.0f}, {10.0f, 10.0f});
  auto& confetti = effect.AddComponent<engine::ParticleSystem>();
  confetti.burstCount = 200;
  confetti.spread = 75.0f;
  confetti.speedMin = 900.0f;
  confetti.speedMax = 2300.0f;
  confetti.lifetime = 2.2f;
  confetti.tints = {theme::kGold, theme::kSelected, {255, 120, 160, 255}, {255, 255, 255, 255}, {150, 130, 255, 255}};
  return confetti;
}

// Builds the how-to-play dialog and connects it both ways: the button calls the controller, and
// the controller gets the panel to hide.
void AddNotice(GameObject& root, CoinDropNotice& notice, std::int32_t dropCost) {
  engine::Panel& card = widgets::AddDialog(root, "CoinDropNoticeGB", "NoticeCard", {945.0f, 1000.0f});
  GameObject& body = card.Object();
  // The card's parent is the dimmed backdrop. The controller is given this parent, because hiding
  // only the card would leave the backdrop over the screen.
  GameObject& scrim = *body.Parent();
  engine::Panel& badge = widgets::AddShape(body, "NoticeBadge", theme::kGold.Faded(0.25f), 90.0f);
  widgets::PlaceCentred(badge.Rect(), 70.0f, {180.0f, 180.0f});
  widgets::AddCoinIcon(badge.Object()).Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {120.0f, 120.0f});
  widgets::AddDialogTitle(body, "NoticeTitle", "How to play", 290.0f);
  // The cost in the text comes from the same layout value as game.dropCost, so the notice follows
  // a changed price by itself.
  widgets::AddBodyText(body, "NoticeText",
                       "The coin slides along the top of the board. Press Drop to let it fall: each drop costs " +
                           std::to_string(dropCost) +
                           " coins, and the slot it lands in pays the coins or tickets it shows.",
                       410.0f, 360.0f)
      .colour = theme::kMutedOnCard;
  widgets::AddPrimaryButton(body, "NoticeDismissButton", "Got it", 800.0f).onClick = [&notice] { notice.Seen(); };
  notice.CoinDropNoticeGB = &scrim;
}

}  // namespace

// Builds everything in one pass and returns nothing: the engine's object tree owns the result, and
// the local references are only used for wiring.
void BuildCoinDropScreen(AppContext& context) {
  const rules::CoinDropBoard& layout = rules::CurrentCoinDropBoard();
  ScreenChrome chrome = BeginScreen(context.Engine());
  GameObject& root = *chrome.content;
  AddBackButtonTo(chrome, screens::MainMenu);
  CurrencyManagerScript& wallet = AddHeader(root, context);

  GameObject& board = root.AddChild("Board");
  const BoardParts parts = AddCoinDropBoard(board, layout);
  // Added after the board so that falling coins are drawn over the pegs and bins, yet before the
  // popup, which must cover them.
  GameObject& coins = root.AddChild("CoinContainer");

  // One object holds the game's controllers, apart from those that sit on their own widgets, such
  // as the wallet, the banner and the ad offer.
  GameObject& controllers = root.AddChild("GameManager");
  auto& dropCoinManager = controllers.AddComponent<DropCoinManager>(context);
  dropCoinManager.CMS = &wallet;
  auto& game = controllers.AddComponent<GameController>(context);
  game.DCM = &dropCoinManager;
  game.CMS = &wallet;
  game.RewardSlots = MakeSlots(layout);
  // Copies the anchors in bin order, so entry 0 is the leftmost bin and the last entry the
  // rightmost.
  game.rewardSpawnPosition.assign(parts.slotAnchors.begin(), parts.slotAnchors.end());
  game.coinObjectPrefab = MakeCoinTemplate(layout);
  // The slide limits come from the rules' layout, like the coin template above, so the coin shown
  // keeps to the range the rules allow.
  game.minXLimit = layout.slideMin;
  game.maxXLimit = layout.slideMax;
  game.dropCost = layout.dropCost;
  game.coinContainer = &coins;
  AddPrizePanel(root, controllers);
  // Comes after the prize panel, since the earn-coins button has to lie over the chips. It borrows
  // the chrome's scene switcher for that button.
  AddControls(root, context, game, *chrome.loadScene);
  AddPopup(root, context, game);
  // Added after the popup so that the confetti flies in front of the reward card.
  game.confetiEffect = &AddConfetti(root);
  // Last of all, so that the notice covers the board, the controls and the popup until it is
  // dismissed.
  AddNotice(root, controllers.AddComponent<CoinDropNotice>(context), layout.dropCost);
}

}  // namespace brisk::app::wallet
