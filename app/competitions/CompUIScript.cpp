/*
 * Drives one card from its countdown to its ended state. Update counts down against the frame's
 * time until the end has passed, then runs RunEndedHandling once. An open card shows its ended
 * display at once, while an entered card first asks the server for the winner in a coroutine. The
 * button actions leave the main menu through the switcher found in Start, after storing what the
 * next screen reads.
 */
#include "app/competitions/CompUIScript.h"

#include "app/competitions/ActvieCompUIScript.h"
#include "app/competitions/MainManagerScript.h"
#include "app/competitions/WinnerExchange.h"
#include "app/competitions/YouWonNotice.h"
#include "app/core/AppContext.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"

namespace brisk::app::competitions {

using widgets::SetShown;
using widgets::SetText;

void CompUIScript::Start() {
  SetText(CompNameTxt, CompName);
  SetText(TickectTxt, TicketAmount);
  if (!NumEntries.empty()) SetText(EntriesTxt, NumEntries);

  MMGB = App().Find("Manager");
  MMS = MMGB != nullptr ? MMGB->GetComponent<MainManagerScript>() : nullptr;
  if (engine::GameObject* switcher = App().Find("SceneManager")) {
    SceneManager = switcher->GetComponent<LoadScene>();
    SL = SceneManager;
  }
  ReadEndDate(CompEndDate, MMS != nullptr ? &MMS->CountdownClock() : nullptr);
}

void CompUIScript::Update() {
  if (!iscompfinished) {
    doonce = 0;
    // A malformed end date never counts down and never ends the card on its own.
    if (!EndMoment()) return;
    const LocalMoment now = FrameNow();
    // Only a later moment ends the card; equality still counts. The frame that sets the flag still
    // draws the countdown, so 0.02 seconds past the end shows zeros, and the ended handling
    // follows on the next frame.
    if (CompareToEnd(now, *EndMoment()) == 1) iscompfinished = true;
    ShowCountdown(CountdownBetween(now, *EndMoment()));
    return;
  }
  if (doonce == 0) RunEndedHandling();
}

void CompUIScript::RunEndedHandling() {
  if (IsMainCompUI) {
    ShowEnded();
    SetShown(EnterButtonGB, true);
    if (EnterButton != nullptr) EnterButton->interactable = false;
    SetShown(ViewWinner, false);
    if (MMS != nullptr) MMS->UpdateEndedCompRecord(ID);
    doonce = 1;
    return;
  }
  // Set before the exchange starts: the reply takes several frames, and Update would otherwise
  // send a new request on each of them. An unanswered request is therefore not repeated by this
  // card.
  doonce = 1;
  StartCoroutine(GetWinner(ID, CompName));
}

engine::Routine<> CompUIScript::GetWinner(std::string Compid, std::string Compname) {
  const WinnerReply reply = co_await AskForWinner(context_, std::move(Compid), std::move(Compname));
  if (!reply.answered) co_return;
  wwwText = reply.text;
  const bool winnerKnown = reply.winner.has_value();
  if (winnerKnown) CompWinner = WinnerText(reply);
  // The player learns of their own win here, on the entered card, once per win.
  if (IsPlayersWin(context_, reply) && MMS != nullptr && MMS->Database() != nullptr) {
    ShowYouWonOnce(context_, *MMS->Database(), ID, CompName);
  }
  // One of the two controls is shown: the winner's once a winner is named, else the enter button,
  // which is disabled below.
  SetShown(ViewWinner, winnerKnown);
  SetShown(EnterButtonGB, !winnerKnown);
  ShowEnded();
  if (EnterButton != nullptr) EnterButton->interactable = false;
  if (MMS != nullptr) MMS->UpdateEndedCompRecord(ID);
}

void CompUIScript::Fill(const CompetitionRecord& record) {
  // This Fill hides the base one, so the shared fields need the qualified call; an unqualified
  // call would recurse.
  CompetitionTile::Fill(record);
  CompQuestion = record.CompQuestion;
  CompAnswer = record.CompAnswer;
}

void CompUIScript::GoToCompInfo() {
  WriteHandOver(context_.Settings(), std::pair(CompQuestion, CompAnswer));
  if (MMS != nullptr) MMS->DisposeDB();
  if (SL != nullptr) SL->Loadscene(std::string(screens::CompInfo));
}

void CompUIScript::GotoEndedCompScene() { StartCoroutine(RemoveCompCard()); }

engine::Routine<> CompUIScript::RemoveCompCard() {
  // Must be set before the switch: the ended screen takes this ID, clears it and scrolls to the
  // matching card.
  context_.WinnersFocus() = ID;
  auto* entered = MMGB != nullptr ? MMGB->GetComponent<ActvieCompUIScript>() : nullptr;
  // The removal runs on the entered list's own component, so it ends with that list.
  if (entered != nullptr) co_await entered->StartCoroutine(entered->RemoveActiveComp(ID, CompName));
  if (SceneManager != nullptr) SceneManager->Loadscene(std::string(screens::EndedCompetition));
}

}  // namespace brisk::app::competitions

