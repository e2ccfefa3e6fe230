/*
 * Builds the hidden prompt card and the presenter that decides, once in its life, whether to show
 * it. AddFirstNotiPrompt wires both; Update then waits for loading to end and for the notice to go
 * away before it decides.
 */
#include "app/menus/FirstNotiPrompt.h"

#include "app/core/AppContext.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/menus/FirstNotiPromptScript.h"
#include "engine/Panel.h"

namespace brisk::app::menus {

using engine::GameObject;
using engine::Label;

void FirstNotiPromptPresenter::Update() {
  if (decided_ || Prompt == nullptr || WaitBehind == nullptr) return;
  // Deciding earlier could take a notice that is not shown yet for one that is absent, and
  // decided_ would make that final.
  if (Loading != nullptr && !Loading->IsLoaded()) return;
  if (WaitBehind->ActiveInHierarchy()) {
    noticeSeen_ = true;
    return;
  }
  // A visit without the welcome notice is not the first one.
  decided_ = true;
  if (noticeSeen_ && !context_.Platform().push->Permission()) Prompt->SetActive(true);
}

void AddFirstNotiPrompt(GameObject& layer, AppContext& context, GameObject* waitBehind, FadeScreenScript* loading) {
  GameObject& body = widgets::AddNoticeCard(
      layer, "FirstNotiPrompt",
      {.glyph = "!",
       .badgeColour = theme::kGold,
       .title = "Never miss a draw",
       .text = "Turn on notifications to hear about new competitions and the winners as soon as they are drawn."});
  GameObject& prompt = *body.Parent();
  auto& script = prompt.AddComponent<FirstNotiPromptScript>(context);
  // Both captured references point into the prompt that holds this button, so they live as long as
  // the handler.
  widgets::AddPrimaryButton(body, "FirstNotiButton", "Continue", widgets::kNoticeButtonTop).onClick = [&script,
                                                                                                      &prompt] {
    prompt.SetActive(false);
    script.AskForNoti();
  };

  // The presenter sits on the layer, which stays active while the prompt is hidden.
  auto& presenter = layer.AddComponent<FirstNotiPromptPresenter>(context);
  presenter.Prompt = &prompt;
  presenter.WaitBehind = waitBehind;
  presenter.Loading = loading;
  prompt.SetActive(false);
}

}  // namespace brisk::app::menus
