/*
 * Builds the main menu as one tree of objects and connects it to the two controllers on "Manager",
 * which fill it later. BeginScreen supplies the content root, the loading screen and the screen
 * switcher, and the helpers hang the header, tab pages, navigation bar and notices on them. No
 * competition is read here: the controllers get pointers to labels, lists and overlays, plus card
 * templates to build from. The order matters where a step uses an earlier one's result, as with
 * the wallet component found on "Header" and the notice handed to the first prompt.
 */
#include "app/competitions/MainMenuScreen.h"

#include "app/competitions/ActvieCompUIScript.h"
#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/ComingSoonPage.h"
#include "app/competitions/MainManagerScript.h"
#include "app/core/Icons.h"
#include "app/core/ScreenChrome.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/menus/FirstNotiPrompt.h"
#include "app/menus/MenuTabs.h"
#include "app/menus/NavigationBar.h"
#include "app/menus/NotificationManger.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/InitializeAdsScript.h"
#include "app/wallet/WalletPills.h"
#include "engine/Panel.h"
#include "engine/VerticalList.h"

namespace brisk::app::competitions {
namespace {

using engine::GameObject;
using engine::Label;
namespace anchors = engine::anchors;

constexpr float kHeaderTop = 120.0f;
// The brand text ends at 120 + 100 = 220, which leaves 50 units above the tabs.
constexpr float kTabsTop = 270.0f;

void AddHeader(GameObject& root, AppContext& context) {
  GameObject& header = root.AddChild("Header");
  Label& brand = widgets::AddText(header, "BrandText", "Brisklane", theme::kHeadingSize, theme::kSelected);
  brand.SetBold(true);
  brand.wrap = false;
  // Up to the wallet pills, which begin at about 500.
  brand.Rect().Place(anchors::kTopLeft, {theme::kScreenMargin, kHeaderTop}, {390.0f, 100.0f});

  // The wallet component sits on the header itself, where BuildMainMenu looks it up again to fill
  // the manager's CM. Moving it to another object would break that lookup.
  wallet::AddWalletPills(header, header.AddComponent<wallet::CurrencyManagerScript>(context), kHeaderTop);
}

// The one-time notice: a card over a dimmed menu with a dismiss button.
GameObject& AddNotice(GameObject& root, MainManagerScript& manager) {
  engine::Panel& scrim = widgets::AddShape(root, "NoticeGB", theme::kScrim, 0.0f);
  // Takes the taps that land outside the card, so the dimmed menu below does not react while the
  // notice is up.
  scrim.raycastTarget = true;
  engine::Panel& card = widgets::AddCard(scrim.Object(), "NoticeCard");
  card.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {945.0f, 980.0f});
  GameObject& body = card.Object();

  engine::Panel& badge = widgets::AddShape(body, "NoticeBadge", theme::kSelected, 80.0f);
  widgets::PlaceCentred(badge.Rect(), 70.0f, {160.0f, 160.0f});
  widgets::AddTicketIcon(badge.Object(), theme::kSelected).Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {90.0f, 64.0f});

  Label& title = widgets::AddTitle(body, "NoticeTitle", "Welcome to Brisklane", 270.0f);
  title.colour = theme::kTextOnCard;
  title.SetFontSize(theme::kHeadingSize);
  Label& text = widgets::AddBodyText(body, "NoticeText",
                                     "Each competition asks one true or false question. Spend tickets to enter "
                                     "before its countdown ends. Walk, watch ads and play the coin drop to earn "
                                     "coins, then turn coins into tickets.",
                                     400.0f, 360.0f);
  text.colour = theme::kMutedOnCard;
  // The button holds the manager by reference, so the manager has to live as long as the notice
  // does. Both hang under the same content root.
  widgets::AddPrimaryButton(body, "NoticeDismissButton", "Got it", 790.0f).onClick = [&manager] {
    manager.MainNoticeNoted();
  };
  // Returns the scrim and not the card: the card is its child, so hiding this one object removes
  // the whole notice.
  return scrim.Object();
}

// The error line and the retry control live on the loading screen, which covers the menu for as
// long as the catalogue is missing, so the player sees them.
void AddCatalogueStatus(GameObject& loadingScreen, MainManagerScript& manager) {
  Label& error = widgets::AddErrorLabel(loadingScreen, "ErrorText", 1720.0f);
  manager.ErrorText = &error;
  engine::Button& retry = widgets::AddSecondaryButton(loadingScreen, "RetryButton", "Retry", 1830.0f);
  widgets::PlaceCentred(retry.Rect(), 1830.0f, {420.0f, theme::kButtonHeight});
  // The same RetryCatalogue serves the reconnect schedule, so a tap and a timed attempt go through
  // one path, which does nothing while a request runs.
  retry.onClick = [&manager] { manager.RetryCatalogue(); };
  manager.RetryButton = &retry.Object();
}

// The banner over saved competitions shown while the server cannot be reached; it sits above the
// navigation bar so that it never hides a card's buttons for long.
void AddOfflineNotice(GameObject& root, MainManagerScript& manager) {
  constexpr float kHeight = 170.0f;
  engine::Panel& banner = widgets::AddShape(root, "OfflineNotice", theme::kBackgroundGlow, 36.0f);
  // Works up from the bottom of the canvas: taking off the bar, the banner's own 170 and another
  // 30 leaves a gap of 30 units between banner and bar.
  widgets::PlaceRow(banner.Rect(), theme::kCanvasHeight - menus::kNavigationBarHeight - kHeight - 30.0f, kHeight,
                    theme::kScreenMargin / 2.0f);
  Label& text = widgets::AddText(banner.Object(), "OfflineNoticeText", std::string(kSavedCompetitionsNote),
                                 theme::kSmallSize, theme::kText);
  text.align = engine::TextAlign::kCentre;
  // The text box is 170 - 30 = 140 high and centred, so 15 units stay free above and below it.
  text.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {860.0f, kHeight - 30.0f});
  manager.OfflineNotice = &banner.Object();
  // Starts hidden, because the banner is true only once the manager shows saved competitions in
  // place of current ones.
  banner.Object().SetActive(false);
}

}  // namespace

void BuildMainMenu(AppContext& context) {
  ScreenChromeOptions options;
  // Needed by the code further down, which uses chrome.loadingScreen without a null check for the
  // spinner and the retry controls.
  options.loadingScreen = true;
  options.tracking = context.Platform().tracking.get();
  options.loadingText = "Loading competitions...";
  ScreenChrome chrome = BeginScreen(context.Engine(), options);
  GameObject& root = *chrome.content;

  AddHeader(root, context);

  // The pages stop at the height of the navigation bar, so the end of a list is not covered by it.
  menus::MenuPages pages =
      menus::AddMenuTabs(root, context, {.top = kTabsTop, .bottom = menus::kNavigationBarHeight});
  engine::VerticalList& list = menus::AddPageList(*pages.open, "OpenCompContentGB");
  menus::AddEmptyPageNote(*pages.active, "Enter an open competition and it waits here until its winner is drawn.");
  GameObject& entered = menus::AddPageList(*pages.active, "ActiveCompContentGB").Object();
  menus::ShowNoteWhileEmpty(*pages.active, entered);
  GameObject& soon = menus::AddPageContent(*pages.soon, "SoonCompContentGB");

  menus::AddNavigationBar(root, *chrome.loadScene, menus::MainMenuDestinations());
  // The vote panel lies over the whole menu, the bars included.
  AddComingSoonVoting(soon, root, context);

  GameObject& managerObject = root.AddChild("Manager");
  // The manager's pointers are filled in after it is constructed, so its constructor cannot use
  // any of them.
  auto& manager = managerObject.AddComponent<MainManagerScript>(context);
  auto& entries = managerObject.AddComponent<ActvieCompUIScript>(context);
  managerObject.AddComponent<wallet::InitializeAdsScript>(context);  // creatives download while the player looks around
  // Lets the manager start the entered list itself once the open cards are built, which keeps the
  // two lists in sequence.
  manager.ACUIS = &entries;
  manager.CompUIGB = MakeOpenCompCardTemplate(context);
  manager.OpenCompContentGB = &list.Object();
  manager.LoadingScreen = chrome.fadeScreen;
  manager.LoadingProgressText = chrome.loadingLabel;
  // Found by name. A null result is allowed here, since the manager accepts a missing spinner.
  manager.LoadingIcon = chrome.loadingScreen->FindChild("LoadingIcon");
  // Depends on AddHeader having run and on the object name "Header"; neither lookup result is
  // checked for the object.
  manager.CM = root.FindChild("Header")->GetComponent<wallet::CurrencyManagerScript>();
  entries.ActiveCompUIGB = MakeEnteredCompCardTemplate(context);
  entries.ActiveCompContentGB = &entered;
  // Both controllers share the one fade screen.
  entries.LoadingScreen = chrome.fadeScreen;

  AddOfflineNotice(root, manager);
  // Must come before AddFirstNotiPrompt below, which receives the value of NoticeGB at the time of
  // the call.
  manager.NoticeGB = &AddNotice(root, manager);
  menus::AddTabNotices(root.AddChild("TabNotices"), *pages.selector);
  managerObject.AddComponent<menus::NotificationManger>(context);
  menus::AddFirstNotiPrompt(root.AddChild("Prompts"), context, manager.NoticeGB, chrome.fadeScreen);
  AddCatalogueStatus(*chrome.loadingScreen, manager);
}

}  // namespace brisk::app::competitions
