/*
 * Builds the main menu's object tree and wires it to one MenuSelector. AddMenuTabs creates the
 * selector first, since the tab buttons capture it, then gives it the indicator and the panel that
 * it moves. AddTabNotices comes later, because it needs that selector, and fills in the two notice
 * pointers. The screen then fills each returned page through AddPageContent or AddPageList; a page
 * with an empty state gets AddEmptyPageNote before ShowNoteWhileEmpty, which looks the note up by
 * name.
 */
#include "app/menus/MenuTabs.h"

#include <functional>
#include <string>

#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/menus/EmptyPageNote.h"
#include "app/menus/MenuSelector.h"
#include "engine/Panel.h"
#include "engine/RectMask.h"
#include "engine/Scrollbar.h"
#include "engine/UiBuilder.h"

namespace brisk::app::menus {
namespace {

using engine::GameObject;
using engine::Label;
namespace anchors = engine::anchors;

// These heights and gaps stack downwards from the layout's top edge. They are summed again for the
// top of the page view, so changing one moves everything below it.
constexpr float kTabHeight = 116.0f;
constexpr float kIndicatorGap = 14.0f;
constexpr float kIndicatorHeight = 12.0f;
constexpr float kPagesGap = 34.0f;
constexpr float kStripMargin = 60.0f;

// Makes one of three equal columns in the strip and leaves onClick to the caller. The tab is clear
// until pressed so that the strip's own shape shows through, and half the height as corner radius
// gives it round ends.
engine::Button& AddTab(GameObject& strip, std::string name, std::string caption, int column) {
  engine::Button& tab = engine::ui::AddButton(strip, std::move(name), std::move(caption), theme::kButtonTextSize * 0.9f);
  widgets::PlaceColumn(tab.Rect(), column, 3, 12.0f);
  tab.normalColour = engine::colours::kClear;
  tab.pressedColour = theme::kSecondaryPressed;
  tab.cornerRadius = kTabHeight * 0.5f;
  if (Label* text = tab.Caption()) {
    text->SetBold(true);
    text->colour = theme::kText;
  }
  return tab;
}

// One page of the panel, `offset` page widths right of the Open page, with its heading.
GameObject& AddPage(GameObject& panel, std::string name, float offset, std::string heading, std::string line) {
  // The page is centred on the panel and then shifted by whole page widths. With offset -1 it sits
  // at -1150, so moving the panel to kActivePagePosition, 1150, brings it to 0, in the middle of
  // the view. The offsets and the panel positions must keep opposite signs.
  GameObject& page = panel.AddChild(std::move(name));
  engine::RectTransform& rect = page.Rect();
  rect.anchorMin = {0.5f, 0.0f};
  rect.anchorMax = {0.5f, 1.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.position = {offset * kPageWidth, 0.0f};
  // The anchors span the panel's full height, so a height of 0 here means exactly as tall as the
  // panel.
  rect.size = {kPageWidth, 0.0f};
  Label& title = widgets::AddText(page, "TitleText", std::move(heading), theme::kTitleSize * 0.8f, theme::kText);
  title.SetBold(true);
  title.wrap = false;
  widgets::PlaceRow(title.Rect(), 0.0f, 100.0f, theme::kScreenMargin + 12.5f);
  Label& subtitle = widgets::AddText(page, "SubtitleText", std::move(line), theme::kSmallSize, theme::kMutedText);
  widgets::PlaceRow(subtitle.Rect(), 100.0f, 60.0f, theme::kScreenMargin + 12.5f);
  return page;
}

// A one-time notice: a card over the dimmed menu; its button records the notice as seen and closes it.
GameObject& AddTabNotice(GameObject& layer, std::string name, std::string title, std::string text,
                         std::function<void()> seen) {
  // The name is copied, not moved, because the button's name is built from it below.
  GameObject& body = widgets::AddNoticeCard(layer, name, {.glyph = "i", .title = std::move(title), .text = std::move(text)});
  // AddNoticeCard returns the card's body; its parent is the whole notice, which is what gets
  // hidden and what the selector holds.
  GameObject& notice = *body.Parent();
  widgets::AddPrimaryButton(body, name + "Button", "Got it", widgets::kNoticeButtonTop).onClick = [&notice,
                                                                                                  seen = std::move(seen)] {
    seen();
    // Hidden rather than destroyed, so the selector's pointer to the notice stays valid.
    notice.SetActive(false);
  };
  return notice;
}

}  // namespace

MenuPages AddMenuTabs(GameObject& root, AppContext& context, MenuTabsLayout layout) {
  MenuPages pages;
  GameObject& tabs = root.AddChild("MenuTabs");
  auto& selector = tabs.AddComponent<MenuSelector>(context);
  pages.selector = &selector;

  engine::Panel& strip = widgets::AddShape(tabs, "TabStrip", theme::kBackgroundRaised, kTabHeight * 0.5f);
  widgets::PlaceRow(strip.Rect(), layout.top, kTabHeight, kStripMargin);
  // The handlers hold the selector by reference; it sits on the "MenuTabs" object, which is also
  // the ancestor of these buttons.
  AddTab(strip.Object(), "ActiveTab", "Active", 0).onClick = [&selector] { selector.GoToActive(); };
  AddTab(strip.Object(), "OpenTab", "Open", 1).onClick = [&selector] { selector.GoToOpen(); };
  AddTab(strip.Object(), "SoonTab", "Soon", 2).onClick = [&selector] { selector.GoToSoon(); };

  engine::Scrollbar& indicator = engine::ui::AddScrollbar(tabs, "TabIndicator");
  widgets::PlaceRow(indicator.Rect(), layout.top + kTabHeight + kIndicatorGap, kIndicatorHeight, kStripMargin + 40.0f);
  // One third of the track for each of the three tabs, to go with the indicator values 0, 0.5 and
  // 1.
  indicator.handleSize = 1.0f / 3.0f;
  indicator.trackColour = engine::colours::kClear;
  indicator.handleColour = theme::kSelected;
  // The bar only displays the selector's position: it takes no drags and lets presses through.
  indicator.interactable = false;
  indicator.raycastTarget = false;
  selector.SB = &indicator;

  // The view clips the panel so that only the page in place shows; pages are wider than the
  // canvas by a margin, so the neighbours stay out of sight.
  GameObject& view = tabs.AddChild("PageView");
  view.AddComponent<engine::RectMask>();
  // The sum adds 116 + 14 + 12 + 34 = 176 to the layout's top, so a strip at 200 puts the pages at
  // 376.
  const float pagesTop = layout.top + kTabHeight + kIndicatorGap + kIndicatorHeight + kPagesGap;
  view.Rect().Stretch(0.0f, pagesTop, 0.0f, layout.bottom);
  GameObject& panel = view.AddChild("PagePanel");
  // The selector moves this one rect, and the three pages follow as its children. The mask stays
  // on the parent view, so the clipping area does not move with them.
  selector.RT = &panel.Rect();

  pages.active = &AddPage(panel, "ActivePage", -1.0f, "Your entries", "The competitions you have entered");
  pages.open = &AddPage(panel, "OpenPage", 0.0f, "Open competitions", "Enter with your tickets before the clock runs out");
  pages.soon = &AddPage(panel, "SoonPage", 1.0f, "Coming soon", "Vote with coins for what opens next");
  return pages;
}

// These buttons live under the notice layer, not under "MenuTabs", yet they hold the selector by
// reference, so it must still exist whenever one is pressed.
void AddTabNotices(GameObject& noticeLayer, MenuSelector& selector) {
  selector.ActiveCompNotice = &AddTabNotice(
      noticeLayer, "ActiveCompNotice", "Your entries",
      "Every competition you enter waits here until it ends. When its clock runs out, the winner shows on its card.",
      [&selector] { selector.SetSeenOpen(); });
  selector.soonCompNotice = &AddTabNotice(
      noticeLayer, "SoonCompNotice", "Coming soon",
      "These competitions open next. Spend a coin to vote for the ones you most want to see.",
      [&selector] { selector.SetSeenSoon(); });
}

// The negative height is taken off the stretched anchors: on a page 1500 units tall the container
// starts at 190 and is 1500 - 190 = 1310 tall, ending at the page's bottom. The width is fixed to
// the canvas, so content keeps clear of the page's extra width.
GameObject& AddPageContent(GameObject& page, std::string name) {
  GameObject& content = page.AddChild(std::move(name));
  engine::RectTransform& rect = content.Rect();
  rect.anchorMin = {0.5f, 0.0f};
  rect.anchorMax = {0.5f, 1.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.position = {0.0f, kPageContentTop};
  rect.size = {theme::kCanvasWidth, -kPageContentTop};
  return content;
}

// Unlike AddPageContent, the list takes the page's full width, so its cards are laid out against
// 1150 units rather than the canvas width.
engine::VerticalList& AddPageList(GameObject& page, std::string name) {
  auto& list = page.AddChild(std::move(name)).AddComponent<engine::VerticalList>(48.0f);
  list.Rect().Stretch(0.0f, kPageContentTop, 0.0f, 0.0f);
  list.padding = {0.0f, 20.0f, 0.0f, 80.0f};
  return list;
}

// The object's name is what ShowNoteWhileEmpty searches for, so the two must change together. The
// badge is a circle: its radius of 90 is half of its 180 units.
GameObject& AddEmptyPageNote(GameObject& page, std::string text) {
  GameObject& note = page.AddChild("EmptyNote");
  note.Rect().Stretch(0.0f, kPageContentTop, 0.0f, 0.0f);
  engine::Panel& badge = widgets::AddShape(note, "EmptyBadge", theme::kBackgroundRaised, 90.0f);
  widgets::PlaceCentred(badge.Rect(), 200.0f, {180.0f, 180.0f});
  Label& mark = widgets::AddText(badge.Object(), "EmptyMark", "\u2605", 90.0f, theme::kSelected);
  mark.align = engine::TextAlign::kCentre;
  Label& line = widgets::AddBodyText(note, "EmptyText", std::move(text), 430.0f, 200.0f);
  widgets::PlaceRow(line.Rect(), 430.0f, 200.0f, theme::kScreenMargin + 60.0f);
  return note;
}

// The note is looked up once, here, so AddEmptyPageNote must already have run for this page. The
// watcher keeps a plain pointer to the list, which must live as long as the page.
void ShowNoteWhileEmpty(GameObject& page, GameObject& list) {
  auto& watcher = page.AddComponent<EmptyPageNote>();
  watcher.Note = page.FindChild("EmptyNote", true);
  watcher.List = &list;
}

}  // namespace brisk::app::menus
