#pragma once
// The main menu's tab strip and its three pages: the Active, Open and Soon tab buttons over the
// indicator, a clipped view onto the sliding panel that carries the pages side by side, the two
// one-time notices, and the MenuSelector that moves between them. The screen fills the pages.

#include <string>

#include "engine/GameObject.h"
#include "engine/VerticalList.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

class MenuSelector;

// Non-owning pointers into the tree; valid while the screen is loaded.
struct MenuPages {
  engine::GameObject* active = nullptr;  // "ActivePage": the entered list
  engine::GameObject* open = nullptr;    // "OpenPage": the open competitions
  engine::GameObject* soon = nullptr;    // "SoonPage": the coming-soon tiles
  MenuSelector* selector = nullptr;
};

// The vertical band the tabs and pages take on the screen, in canvas units.
struct MenuTabsLayout {
  float top = 0.0f;     // the tab strip's top edge
  float bottom = 0.0f;  // the pages' bottom edge, measured from the screen's bottom
};

// Builds the tab strip and the pages under `root`. Each page gets a heading and a line of text;
// the caller adds its list below kPageContentTop.
MenuPages AddMenuTabs(engine::GameObject& root, AppContext& context, MenuTabsLayout layout);

// Builds the two one-time notices, hidden, under `noticeLayer` (an object drawn above the pages
// and the bars) and hands them to `selector`.
void AddTabNotices(engine::GameObject& noticeLayer, MenuSelector& selector);

// A container "name" for a page's own content, below the page's heading and as wide as the
// canvas (the page is wider, to match the slide's distance), laid out like a screen's column.
engine::GameObject& AddPageContent(engine::GameObject& page, std::string name);
// A page's scrolling column of cards "name", below the page's heading.
engine::VerticalList& AddPageList(engine::GameObject& page, std::string name);
// The muted line "EmptyNote" a page shows below its heading; add it before the page's list.
engine::GameObject& AddEmptyPageNote(engine::GameObject& page, std::string text);
// Shows the page's "EmptyNote" only while `list` has no children.
void ShowNoteWhileEmpty(engine::GameObject& page, engine::GameObject& list);

// Where a page's own content starts, below its heading, in the page's units.
inline constexpr float kPageContentTop = 190.0f;

}  // namespace brisk::app::menus
