#pragma once
// The first-run notification prompt of the main menu: a card that offers notifications, shown on
// the visit that shows the welcome notice, right after the player dismissed it, unless the player
// has answered the permission question already (the push service keeps that answer). Later visits
// leave it away; the settings screen's "Turn on" asks again.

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
  engine::GameObject* WaitBehind = nullptr;  // the welcome notice the prompt follows
  FadeScreenScript* Loading = nullptr;

 protected:
  void Update() override;

 private:
  AppContext& context_;
  bool decided_ = false;
  bool noticeSeen_ = false;
};

// Builds the prompt "FirstNotiPrompt", hidden, under `layer`, with FirstNotiPromptScript on it.
void AddFirstNotiPrompt(engine::GameObject& layer, AppContext& context, engine::GameObject* waitBehind,
                        FadeScreenScript* loading);

}  // namespace brisk::app::menus
