#pragma once
// The step screen, "StepCounter": the live step count with its progress toward the next 1000,
// start and claim, the one-time notice about counting, and the conversion panel with its plain
// confirm and its ad menu. Reached from the main menu.

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

void BuildStepCounterScreen(AppContext& context);

}  // namespace brisk::app::wallet
