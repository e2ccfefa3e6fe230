#pragma once
// The step screen, "StepCounter": the live step count with its progress toward the next 1000,
// start and claim, the one-time notice about counting, and the conversion panel with its plain
// confirm and its ad menu. Reached from the main menu.

namespace brisk::engine {
class GameObject;
}

namespace brisk::app {
class AppContext;
class LoadScene;
}

namespace brisk::app::wallet {

void BuildStepCounterScreen(AppContext& context);

// A pill button "StepsButton" inside `parent` (placed by the caller) that fades to the screen.
engine::GameObject& AddStepsButton(engine::GameObject& parent, LoadScene& switcher);

}  // namespace brisk::app::wallet
