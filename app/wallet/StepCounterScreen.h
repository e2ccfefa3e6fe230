#pragma once
// The step screen, "StepCounter": the live step count with its progress toward the next 1000,
// start and claim, the one-time notice about counting, and the conversion panel with its plain
// confirm and its ad menu. Reached from the main menu.

#include "engine/Geometry.h"

namespace brisk::engine {
class GameObject;
}

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

void BuildStepCounterScreen(AppContext& context);

// Two soles, one a step ahead of the other, in `colour`: the step screen's icon, placed by the
// caller (it fills its rectangle, drawn for a square).
engine::GameObject& AddFootprintIcon(engine::GameObject& parent, engine::Colour colour);

}  // namespace brisk::app::wallet
