#pragma once
// The coming-soon voting as a page: three tiles, one per coming-soon competition named in the
// app's settings, and the vote panel they open. The main menu shows the page under one of its tabs.

#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// Fills `page` with the tiles "Comp1", "Comp2" and "Comp3" (each with a GreenLightCompInfo, a
// "VoteTotalTXT" label and a "VoteButton"), and adds the hidden vote panel "GLGB" (with its
// GreenLightManager, "NameText", "ErrorText", "SendButton" and "CloseButton") to `overlayParent`,
// so that it can cover the whole screen. Returns the panel.
engine::GameObject& AddComingSoonVoting(engine::GameObject& page, engine::GameObject& overlayParent,
                                        AppContext& context);

}  // namespace brisk::app::competitions
