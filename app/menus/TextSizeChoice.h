#pragma once
// The settings screen's text-size row: a caption and one pill per offered size, the chosen one
// lit; pressing another stores it and every screen's text follows from the next frame.

#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::menus {

// Builds the row into `row` (which the caller places; one row high).
void AddTextSizeChoice(engine::GameObject& row, AppContext& context);

}  // namespace brisk::app::menus
