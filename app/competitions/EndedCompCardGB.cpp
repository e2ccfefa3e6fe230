/*
 * Shows one ended competition with its winner. Start writes the labels from fields filled
 * beforehand and restyles the badge for the player's own win; the first Update that finds
 * iscompfinished set switches to the ended display, and doonce keeps later frames from repeating
 * it.
 */
#include "app/competitions/EndedCompCardGB.h"

#include "app/core/AppContext.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"

namespace brisk::app::competitions {

using widgets::SetText;

void EndedCompCardGB::Start() {
  SetText(CompNameTxt, CompName);
  SetText(TickectTxt, TicketAmount);
  SetText(EntriesTxt, NumEntries);
  SetText(WinnerTxt, Winner);
  if (IsYou) ShowOwnWin();
  if (engine::GameObject* switcher = App().Find("SceneManager")) SL = switcher->GetComponent<LoadScene>();
  // Nothing counts down here, so no shared frame clock is needed.
  ReadEndDate(CompEndDate, nullptr);
}

void EndedCompCardGB::ShowOwnWin() {
  SetText(WinnerCaption, "YOU WON");
  if (WinnerGB != nullptr) WinnerGB->colour = theme::kPrimary;
  for (engine::Label* label : {WinnerCaption, WinnerTxt}) {
    if (label != nullptr) label->colour = theme::kTextOnPrimary;
  }
}

void EndedCompCardGB::Update() {
  if (!iscompfinished || doonce != 0) return;
  doonce = 1;
  ShowEnded();
}

void EndedCompCardGB::GoToCompInfo() {
  WriteHandOver(context_.Settings(), std::nullopt);
  if (SL != nullptr) SL->Loadscene(std::string(screens::CompInfo));
}

}  // namespace brisk::app::competitions
