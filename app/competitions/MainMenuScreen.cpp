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
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/InitializeAdsScript.h"
#include "app/wallet/StepCounterScreen.h"
#include "app/wallet/WalletPills.h"
#include "engine/Panel.h"
#include "engine/UiBuilder.h"
#include "engine/VerticalList.h"

namespace brisk::app::competitions {
namespace {

using engine::GameObject;
using engine::Label;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr float kHeaderTop = 120.0f;
constexpr float kListTop = 470.0f;
// The competitions' lists start below the row that switches between them.
constexpr float kListSwitchHeight = 100.0f;
constexpr float kCompetitionListTop = kListTop + kListSwitchHeight;
constexpr float kTabBarHeight = 220.0f;

void AddHeader(GameObject& root, AppContext& context) {
  GameObject& header = root.AddChild("Header");
  Label& brand = widgets::AddText(header, "BrandText", "Brisklane", 56.0f, theme::kSelected);
  brand.SetBold(true);
  brand.wrap = false;
  brand.Rect().Place(anchors::kTopLeft, {theme::kScreenMargin, kHeaderTop}, {420.0f, 100.0f});

  wallet::AddWalletPills(header, header.AddComponent<wallet::CurrencyManagerScript>(context), kHeaderTop);

  Label& title = widgets::AddText(header, "TitleText", "Open competitions", theme::kTitleSize * 0.85f, theme::kText);
  title.SetBold(true);
  title.wrap = false;
  widgets::PlaceRow(title.Rect(), 270.0f, 100.0f);
  Label& subtitle = widgets::AddText(header, "SubtitleText", "Enter with your tickets before the clock runs out",
                                     theme::kSmallSize, theme::kMutedText);
  widgets::PlaceRow(subtitle.Rect(), 372.0f, 60.0f);
}

enum class TabIcon { kTicket, kClock, kCoin, kSteps };

GameObject& AddTabIcon(GameObject& tab, TabIcon kind) {
  switch (kind) {
    case TabIcon::kCoin:
      return widgets::AddCoinIcon(tab);
    case TabIcon::kClock:
      return widgets::AddClockIcon(tab, theme::kGold);
    case TabIcon::kSteps:
      return wallet::AddFootprintIcon(tab, theme::kGold);
    case TabIcon::kTicket:
      break;
  }
  return widgets::AddTicketIcon(tab, theme::kBackgroundRaised);
}

constexpr int kTabSlots = 5;
constexpr float kTabBarInset = 20.0f;
constexpr float kTabWidth = (theme::kCanvasWidth - 2.0f * kTabBarInset) / kTabSlots;

// One entry of the bottom bar, a fifth of its width: an icon over a caption.
engine::Button& AddTabButton(GameObject& bar, std::string name, std::string caption, int slot, TabIcon iconKind) {
  engine::Button& tab = engine::ui::AddButton(bar, std::move(name), std::move(caption), 29.0f);
  tab.normalColour = {0, 0, 0, 0};
  tab.pressedColour = theme::kSecondaryPressed;
  tab.cornerRadius = 60.0f;
  tab.Rect().Place(anchors::kTopLeft, {kTabBarInset + kTabWidth * static_cast<float>(slot), 20.0f},
                   {kTabWidth, 170.0f});
  if (Label* text = tab.Caption()) {
    text->SetBold(true);
    text->colour = theme::kMutedText;
    text->verticalAlign = engine::VerticalAlign::kBottom;
    // One line: five captions share the bar, the longest a little wider than its tab.
    text->wrap = false;
    text->Rect().Stretch(-6.0f, 0.0f, -6.0f, 26.0f);
  }
  const Vec2 iconSize = iconKind == TabIcon::kTicket ? Vec2{80.0f, 58.0f} : Vec2{64.0f, 64.0f};
  AddTabIcon(tab.Object(), iconKind).Rect().Place(anchors::kTop, {0.0f, 22.0f}, iconSize);
  return tab;
}

enum class Page { kOpen, kEntered, kSoon };

void Highlight(engine::Button& button, bool selected) {
  button.normalColour = selected ? theme::kSelected.Faded(0.18f) : engine::Colour{0, 0, 0, 0};
  button.Caption()->colour = selected ? theme::kSelected : theme::kMutedText;
}

// The pages the bar's tabs switch between, with the header lines that name them. The competitions
// tab holds two lists, the open and the entered competitions, and a row above them that switches
// between the two and leads to the winners of ended competitions.
struct MenuPages {
  GameObject* open = nullptr;
  GameObject* entered = nullptr;
  GameObject* listSwitch = nullptr;
  GameObject* soon = nullptr;
  Label* title = nullptr;
  Label* subtitle = nullptr;
  engine::Button* openTab = nullptr;
  engine::Button* soonTab = nullptr;
  engine::Button* openList = nullptr;
  engine::Button* enteredList = nullptr;

  void Show(Page page) const {
    open->SetActive(page == Page::kOpen);
    entered->SetActive(page == Page::kEntered);
    listSwitch->SetActive(page != Page::kSoon);
    soon->SetActive(page == Page::kSoon);
    switch (page) {
      case Page::kOpen:
        title->SetText("Open competitions");
        subtitle->SetText("Enter with your tickets before the clock runs out");
        break;
      case Page::kEntered:
        title->SetText("Your entries");
        subtitle->SetText("Every competition you entered, and how often");
        break;
      case Page::kSoon:
        title->SetText("Coming soon");
        subtitle->SetText("Spend a coin to vote for what comes next");
        break;
    }
    Highlight(*openTab, page != Page::kSoon);
    Highlight(*soonTab, page == Page::kSoon);
    Highlight(*openList, page == Page::kOpen);
    Highlight(*enteredList, page == Page::kEntered);
  }
};

engine::Button& AddSwitchButton(GameObject& row, std::string name, std::string caption, Vec2 anchor, float x,
                                float width) {
  engine::Button& button = widgets::AddSecondaryButton(row, std::move(name), std::move(caption), 0.0f);
  button.Rect().Place(anchor, {x, 0.0f}, {width, 84.0f});
  button.cornerRadius = 42.0f;
  if (Label* text = button.Caption()) text->SetFontSize(theme::kSmallSize);
  return button;
}

// The row over the competitions' lists: the open and the entered list, and the winners' screen.
GameObject& AddListSwitch(GameObject& root, LoadScene& switcher, MenuPages& pages) {
  GameObject& row = root.AddChild("ListSwitch");
  widgets::PlaceRow(row.Rect(), kListTop, 84.0f);
  pages.openList = &AddSwitchButton(row, "OpenListButton", "Open", anchors::kLeft, 0.0f, 220.0f);
  pages.enteredList = &AddSwitchButton(row, "EnteredTab", "Entered", anchors::kLeft, 240.0f, 240.0f);
  AddSwitchButton(row, "WinnersButton", "Winners", anchors::kRight, 0.0f, 240.0f).onClick = [&switcher] {
    switcher.Loadscene(std::string(screens::EndedCompetition));
  };
  return row;
}

// The bottom bar where the menu's tabs sit: the open competitions (shown first) and the coming-soon
// tiles are pages of the menu; the exchange, the coin drop and the step screen open their own.
void AddTabBar(GameObject& root, LoadScene& switcher, MenuPages pages) {
  engine::Panel& bar = widgets::AddShape(root, "TabBar", theme::kBackgroundRaised, 0.0f);
  bar.raycastTarget = true;
  bar.Rect().anchorMin = {0.0f, 1.0f};
  bar.Rect().anchorMax = {1.0f, 1.0f};
  bar.Rect().pivot = {0.5f, 1.0f};
  bar.Rect().position = {0.0f, 0.0f};
  bar.Rect().size = {0.0f, kTabBarHeight};

  pages.openTab = &AddTabButton(bar.Object(), "OpenTab", "Competitions", 0, TabIcon::kTicket);
  pages.soonTab = &AddTabButton(bar.Object(), "SoonTab", "Coming soon", 1, TabIcon::kClock);
  pages.openTab->onClick = [pages] { pages.Show(Page::kOpen); };
  pages.soonTab->onClick = [pages] { pages.Show(Page::kSoon); };
  pages.openList->onClick = [pages] { pages.Show(Page::kOpen); };
  pages.enteredList->onClick = [pages] { pages.Show(Page::kEntered); };
  pages.Show(Page::kOpen);

  AddTabButton(bar.Object(), "ExchangeTab", "Exchange", 2, TabIcon::kCoin).onClick = [&switcher] {
    switcher.Loadscene(std::string(screens::TicketExchange));
  };
  AddTabButton(bar.Object(), "CoinDropButton", "Coin drop", 3, TabIcon::kCoin).onClick = [&switcher] {
    switcher.Loadscene(std::string(screens::CoinDrop));
  };
  AddTabButton(bar.Object(), "StepsButton", "Steps", 4, TabIcon::kSteps).onClick = [&switcher] {
    switcher.Loadscene(std::string(screens::StepCounter));
  };
}

// The one-time notice: a card over a dimmed menu with a dismiss button.
GameObject& AddNotice(GameObject& root, MainManagerScript& manager) {
  engine::Panel& scrim = widgets::AddShape(root, "NoticeGB", theme::kScrim, 0.0f);
  scrim.raycastTarget = true;
  engine::Panel& card = widgets::AddCard(scrim.Object(), "NoticeCard");
  card.Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {945.0f, 980.0f});
  GameObject& body = card.Object();

  engine::Panel& badge = widgets::AddShape(body, "NoticeBadge", theme::kGold, 80.0f);
  widgets::PlaceCentred(badge.Rect(), 70.0f, {160.0f, 160.0f});
  widgets::AddTicketIcon(badge.Object(), theme::kGold).Rect().Place(anchors::kCentre, {0.0f, 0.0f}, {90.0f, 64.0f});

  Label& title = widgets::AddTitle(body, "NoticeTitle", "Welcome to Brisklane", 270.0f);
  title.colour = theme::kTextOnCard;
  title.SetFontSize(theme::kHeadingSize);
  Label& text = widgets::AddBodyText(body, "NoticeText",
                                     "Each competition asks one true or false question. Spend tickets to enter "
                                     "before its countdown ends. Walk, watch ads and play the coin drop to earn "
                                     "coins, then turn coins into tickets.",
                                     400.0f, 360.0f);
  text.colour = theme::kMutedOnCard;
  widgets::AddPrimaryButton(body, "NoticeDismissButton", "Got it", 790.0f).onClick = [&manager] {
    manager.MainNoticeNoted();
  };
  return scrim.Object();
}

// The error line and the retry control live on the loading screen, which covers the menu for as
// long as the catalogue is missing, so the player sees them.
void AddCatalogueStatus(GameObject& loadingScreen, MainManagerScript& manager) {
  Label& error = widgets::AddErrorLabel(loadingScreen, "ErrorText", 1720.0f);
  manager.ErrorText = &error;
  engine::Button& retry = widgets::AddSecondaryButton(loadingScreen, "RetryButton", "Retry", 1830.0f);
  widgets::PlaceCentred(retry.Rect(), 1830.0f, {420.0f, theme::kButtonHeight});
  retry.onClick = [&manager] { manager.RetryCatalogue(); };
  manager.RetryButton = &retry.Object();
}

}  // namespace

void BuildMainMenu(AppContext& context) {
  ScreenChromeOptions options;
  options.loadingScreen = true;
  options.loadingText = "Loading competitions...";
  ScreenChrome chrome = BeginScreen(context.Engine(), options);
  GameObject& root = *chrome.content;

  AddHeader(root, context);

  engine::VerticalList& list = root.AddChild("OpenCompContentGB").AddComponent<engine::VerticalList>(48.0f);
  list.Rect().Stretch(0.0f, kCompetitionListTop, 0.0f, kTabBarHeight);
  list.padding = {0.0f, 20.0f, 0.0f, 80.0f};

  // The entered list, the competitions tab's second list.
  GameObject& entered = root.AddChild("ActiveCompContentGB");
  engine::VerticalList& enteredList = entered.AddComponent<engine::VerticalList>(48.0f);
  entered.Rect().Stretch(0.0f, kCompetitionListTop, 0.0f, kTabBarHeight);
  enteredList.padding = list.padding;

  // The coming-soon page; its vote panel lies over the whole menu, the tab bar included.
  GameObject& soon = root.AddChild("SoonCompContentGB");
  soon.Rect().Stretch(0.0f, kListTop, 0.0f, kTabBarHeight);

  GameObject& header = *root.FindChild("Header");
  MenuPages pages;
  pages.open = &list.Object();
  pages.entered = &entered;
  pages.soon = &soon;
  pages.title = header.FindChild("TitleText")->GetComponent<Label>();
  pages.subtitle = header.FindChild("SubtitleText")->GetComponent<Label>();
  pages.listSwitch = &AddListSwitch(root, *chrome.loadScene, pages);
  AddTabBar(root, *chrome.loadScene, pages);
  AddComingSoonVoting(soon, root, context);

  GameObject& managerObject = root.AddChild("Manager");
  auto& manager = managerObject.AddComponent<MainManagerScript>(context);
  auto& entries = managerObject.AddComponent<ActvieCompUIScript>(context);
  managerObject.AddComponent<wallet::InitializeAdsScript>(context);  // creatives download while the player looks around
  manager.ACUIS = &entries;
  manager.CompUIGB = MakeOpenCompCardTemplate(context);
  manager.OpenCompContentGB = &list.Object();
  manager.LoadingScreen = chrome.fadeScreen;
  manager.LoadingProgressText = chrome.loadingLabel;
  manager.CM = root.FindChild("Header")->GetComponent<wallet::CurrencyManagerScript>();
  entries.ActiveCompUIGB = MakeEnteredCompCardTemplate(context);
  entries.ActiveCompContentGB = &entered;
  entries.LoadingScreen = chrome.fadeScreen;

  manager.NoticeGB = &AddNotice(root, manager);
  AddCatalogueStatus(*chrome.loadingScreen, manager);
}

}  // namespace brisk::app::competitions
