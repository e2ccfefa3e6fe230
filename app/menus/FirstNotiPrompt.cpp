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
  if (decided_ || Prompt == nullptr) return;
  if (Loading != nullptr && !Loading->IsLoaded()) return;
  if (WaitBehind != nullptr && WaitBehind->ActiveInHierarchy()) return;
  decided_ = true;
  if (!context_.Platform().push->Permission()) Prompt->SetActive(true);
}

void AddFirstNotiPrompt(GameObject& layer, AppContext& context, GameObject* waitBehind, FadeScreenScript* loading) {
  engine::Panel& scrim = widgets::AddShape(layer, "FirstNotiPrompt", theme::kScrim, 0.0f);
  scrim.raycastTarget = true;
  GameObject& prompt = scrim.Object();
  auto& script = prompt.AddComponent<FirstNotiPromptScript>(context);

  engine::Panel& card = widgets::AddCard(prompt, "FirstNotiCard");
  card.Rect().Place(engine::anchors::kCentre, {0.0f, 0.0f}, {945.0f, 860.0f});
  GameObject& body = card.Object();
  engine::Panel& badge = widgets::AddShape(body, "FirstNotiBadge", theme::kGold, 80.0f);
  widgets::PlaceCentred(badge.Rect(), 70.0f, {160.0f, 160.0f});
  Label& mark = widgets::AddText(badge.Object(), "Mark", "!", 100.0f, theme::kTextOnPrimary);
  mark.SetBold(true);
  mark.align = engine::TextAlign::kCentre;
  Label& title = widgets::AddTitle(body, "FirstNotiTitle", "Never miss a draw", 270.0f);
  title.colour = theme::kTextOnCard;
  title.SetFontSize(theme::kHeadingSize);
  Label& text = widgets::AddBodyText(body, "FirstNotiText",
                                     "Turn on notifications to hear about new competitions and the winners as "
                                     "soon as they are drawn.",
                                     390.0f, 240.0f);
  text.colour = theme::kMutedOnCard;
  widgets::AddPrimaryButton(body, "FirstNotiButton", "Continue", 660.0f).onClick = [&script, &prompt] {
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
