#include "app/competitions/CompUIScript.h"

#include "app/competitions/ActvieCompUIScript.h"
#include "app/competitions/MainManagerScript.h"
#include "app/core/AppContext.h"
#include "app/core/LoadScene.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SplitText.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "engine/Application.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"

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
  clock_ = MMS != nullptr ? &MMS->CountdownClock() : &ownClock_;

  datetimestring = SplitAt(CompEndDate, '-');
  endMoment_ = ParseEndDate(CompEndDate);
}

void CompUIScript::Update() {
  if (!iscompfinished) {
    doonce = 0;
    // A malformed end date never counts down and never ends the card on its own.
    if (!endMoment_) return;
    const LocalMoment now = FrameNow();
    if (CompareToEnd(now, *endMoment_) == 1) iscompfinished = true;
    ShowCountdown(CountdownBetween(now, *endMoment_));
    return;
  }
  if (doonce == 0) RunEndedHandling();
}

LocalMoment CompUIScript::FrameNow() { return (clock_ != nullptr ? *clock_ : ownClock_).Now(App().GetTime()); }

void CompUIScript::ShowCountdown(const Countdown& countdown) {
  if (shown_ && *shown_ == countdown) return;
  const bool underADay = countdown.days == 0;
  if (!shown_ || (shown_->days == 0) != underADay) {
    SetShown(DateGB, !underADay);
    SetShown(HoursGB, underADay);
  }
  if (!shown_ || shown_->hours != countdown.hours) SetText(HourTxt, hour = FormatTwoDigits(countdown.hours));
  if (!shown_ || shown_->minutes != countdown.minutes) SetText(MinTxt, min = FormatTwoDigits(countdown.minutes));
  if (!shown_ || shown_->seconds != countdown.seconds) SetText(SecTxt, sec = FormatTwoDigits(countdown.seconds));
  if (!shown_ || shown_->days != countdown.days) {
    days = FormatDays(countdown.days);
    SetText(DaysTxt, DaysLeftText(countdown.days));
  }
  shown_ = countdown;
}

void CompUIScript::ShowEnded() {
  SetShown(DateGB, true);
  SetShown(HoursGB, false);
  SetText(DaysTxt, "Ended");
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
  doonce = 1;
  StartCoroutine(GetWinner(ID, CompName));
}

engine::Routine<> CompUIScript::GetWinner(std::string Compid, std::string Compname) {
  protocol::UrlForm form;
  form.Add(std::string(protocol::fields::kId), std::move(Compid));
  form.Add(std::string(protocol::fields::kWinnerCompName), std::move(Compname));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetWinnerForEndComps), form);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), nullptr)) co_return;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  const std::optional<protocol::WinnerRecord> winner = protocol::WinnerRecord::Read(wwwText);
  const bool winnerKnown = winner.has_value();
  if (winnerKnown) CompWinner = "@" + winner->winner;
  SetShown(ViewWinner, winnerKnown);
  SetShown(EnterButtonGB, !winnerKnown);
  ShowEnded();
  if (EnterButton != nullptr) EnterButton->interactable = false;
  if (MMS != nullptr) MMS->UpdateEndedCompRecord(ID);
}

void CompUIScript::GoToCompInfo() {
  platform::SettingsStore& settings = context_.Settings();
  settings.SetText(keys::ID, ID);
  settings.SetText(keys::CompName, CompName);
  settings.SetText(keys::CompEndDate, CompEndDate);
  settings.SetText(keys::TicketAmount, TicketAmount);
  settings.SetText(keys::CompDescription, CompDescription);
  settings.SetText(keys::CompQuestion, CompQuestion);
  settings.SetText(keys::CompAnswer, CompAnswer);
  settings.SetText(keys::CompRules, CompRules);
  settings.SetText(keys::UILocation, UILocation);
  if (MMS != nullptr) MMS->DisposeDB();
  if (SL != nullptr) SL->Loadscene(std::string(screens::CompInfo));
}

void CompUIScript::GotoEndedCompScene() { StartCoroutine(RemoveCompCard()); }

engine::Routine<> CompUIScript::RemoveCompCard() {
  auto* entered = MMGB != nullptr ? MMGB->GetComponent<ActvieCompUIScript>() : nullptr;
  // The removal runs on the entered list's own component, so it ends with that list.
  if (entered != nullptr) co_await entered->StartCoroutine(entered->RemoveActiveComp(ID, CompName));
  if (SceneManager != nullptr) SceneManager->Loadscene(std::string(screens::EndedCompetition));
}

std::optional<Countdown> CompUIScript::CountdownTo(int year, int month, int day, int hours, int minutes,
                                                   int seconds) {
  if (!IsValidCivil(year, month, day, hours, minutes, seconds)) return std::nullopt;
  return CountdownBetween(FrameNow(), MomentFromCivil(year, month, day, hours, minutes, seconds));
}

int CompUIScript::CheckDate(int year, int month, int day, int hours, int minutes, int seconds) {
  if (!IsValidCivil(year, month, day, hours, minutes, seconds)) return 0;
  return CompareToEnd(FrameNow(), MomentFromCivil(year, month, day, hours, minutes, seconds));
}

std::string CompUIScript::getdaysLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatDays(countdown->days) : std::string{};
}

std::string CompUIScript::getHoursLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatTwoDigits(countdown->hours) : std::string{};
}

std::string CompUIScript::getMinsLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatTwoDigits(countdown->minutes) : std::string{};
}

std::string CompUIScript::getSecsLeft(int year, int month, int day, int hours, int minutes, int seconds) {
  const auto countdown = CountdownTo(year, month, day, hours, minutes, seconds);
  return countdown ? FormatTwoDigits(countdown->seconds) : std::string{};
}

}  // namespace brisk::app::competitions

