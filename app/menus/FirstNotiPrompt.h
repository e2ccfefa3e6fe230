#pragma once
// The first-run notification prompt of the main menu: a card that offers notifications, shown
// once the menu has lifted its loading screen and no other notice is up, for as long as the
// player has never answered the permission question (the push service keeps that answer, so the
// prompt shows once).

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app {
class AppContext;
class FadeScreenScript;
}  // namespace brisk::app

namespace brisk::app::menus {

class FirstNotiPromptPresenter : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit FirstNotiPromptPresenter(AppContext& context) : context_(context) {}

  // Wired by the screen. Non-owning; `WaitBehind` and `Loading` may be null.
  engine::GameObject* Prompt = nullptr;
  engine::GameObject* WaitBehind = nullptr;  // a notice the prompt waits behind
  FadeScreenScript* Loading = nullptr;

 protected:
  void Update() override;

 private:
  AppContext& context_;
  bool decided_ = false;
};

// Builds the prompt "FirstNotiPrompt", hidden, under `layer`, with FirstNotiPromptScript on it.
void AddFirstNotiPrompt(engine::GameObject& layer, AppContext& context, engine::GameObject* waitBehind,
                        FadeScreenScript* loading);

}  // namespace brisk::app::menus
