/*
 * Runs a step claim from live count to stored coins. Update copies the tracker's count, ClaimSteps
 * turns it into a proposed coin total, and either confirm sends that total through SendData. The
 * store, the wallet display and the tracker change only after a non-empty reply, so a failed send
 * leaves the steps claimable. ClaimSteps must run before a confirm, because both rely on the
 * amounts it sets.
 */
#include "app/wallet/CounterManager.h"

#include <utility>

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/CurrencyUpdate.h"
#include "app/wallet/StepManagerScript.h"
#include "engine/Application.h"

namespace brisk::app::wallet {
namespace {

using widgets::SetShown;
using widgets::SetText;

// A label shown or hidden with its object, as a button's caption is.
void SetShown(engine::Label* label, bool shown) {
  if (label != nullptr) SetShown(&label->Object(), shown);
}

}  // namespace

void CounterManager::Start() {
  platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);

  SetShown(ConvertPanel, false);
  SetText(ErrorText, "");

  tickettotal = ParseTotal(settings.GetText(keys::TicketTotal));
  cointotal = ParseTotal(settings.GetText(keys::CoinTotal));
  NoticeRead = settings.GetInt(keys::NoticeRead);

  // A tracker that is already running skips the start step: Claim is shown instead of Start and
  // the count appears with the next Update.
  isstarted = FindTracker();
  SetShown(StartCounterButton, !isstarted);
  SetShown(ClaimButton, isstarted);
}

void CounterManager::Update() {
  if (!isstarted) return;
  // The handle is resolved every frame because the tracker can be destroyed and replaced. While
  // there is none, the last count stays on screen.
  engine::GameObject* tracker = StepCounterGB.Get();
  const StepManagerScript* steps = tracker != nullptr ? tracker->GetComponent<StepManagerScript>() : nullptr;
  if (steps == nullptr) return;
  totalsteps = steps->stepCount;
  SetText(StepText, std::to_string(totalsteps));
}

void CounterManager::StartCounting() {
  // The flag is stored as soon as the notice is shown, so the next visit reads 1 and skips it.
  if (NoticeRead == 0) {
    SetShown(Notice, true);
    context_.Settings().SetInt(keys::NoticeRead, 1);
  }
  isstarted = true;
  App().Instantiate(StepCounterManagerGB);
  FindTracker();
  SetShown(StartCounterButton, false);
  SetShown(ClaimButton, true);
}

void CounterManager::ClaimSteps() {
  if (totalsteps < kMinimumClaim) {
    StartCoroutine(ShowNotEnoughSteps());
    return;
  }
  SetShown(ConvertPanel, true);
  SetText(ConvertPanelTotalSteps, std::to_string(totalsteps));
  // Whole coins only: 1999 steps give 1999 / 200 = 9, and the remaining 199 steps pay nothing.
  totalcoins = CoinsFor(totalsteps);
  SetText(ConvertPanelTotalCoins, std::to_string(totalcoins));
  // Afresh from the stored total at every claim, so that a claim after a failed one never counts
  // the same steps twice.
  cointotal = ParseTotal(context_.Settings().GetText(keys::CoinTotal)) + totalcoins;
}

void CounterManager::ConfirmConvert() {
  SetShown(NonAdLoadingWheel, true);
  SetShown(AdMenuLoadingWheel, true);
  SetShown(NonAdConfirmText, false);
  SetShown(AdMenuConfirmText, false);
  // Must be set before the send, since SendData and ShowIdle use it to pick which controls to
  // update.
  clickedad = false;
  StartSend();
}

void CounterManager::ConfirmAdConvert() {
  clickedad = true;
  SetShown(AdMenuConfirmImage, false);
  SetShown(AdMenuLoadingIcon, true);
  SetText(AdConfirmText, "");
  // Starts again from the stored total, because `cointotal` already includes the plain payment.
  // With 50 stored and a claim of 9, the plain total is 59 and this one is 50 + 18 + 2 = 70;
  // adding to 59 would pay the claim three times.
  cointotal = ParseTotal(context_.Settings().GetText(keys::CoinTotal)) + 2 * totalcoins + kAdBonusCoins;
  StartSend();
}

void CounterManager::StartSend() {
  // The ticket total goes along unchanged because the exchange carries both totals.
  StartCoroutine(SendData(UserID, Email, FormatTotal(tickettotal), FormatTotal(cointotal)));
}

engine::Routine<> CounterManager::ShowNotEnoughSteps() {
  widgets::ShowStatus(ErrorText, "Not Enough Steps To Convert");
  co_await engine::WaitForSeconds{kNotEnoughSeconds};
  SetText(ErrorText, "");
}

// Takes its texts by value, so they stay fixed while the routine is suspended. `coins` is copied
// into the update rather than moved, as it is needed again once the answer is in.
engine::Routine<> CounterManager::SendData(std::string userid, std::string email, std::string tickets,
                                           std::string coins) {
  widgets::ShowStatus(ErrorText, "Sending...", true);
  context_.Log().Log("Start Search");
  // Named first: GCC 12 destroys a temporary made inside a co_await expression twice.
  CurrencyUpdate update{std::move(userid), std::move(email), std::move(tickets), coins};
  const CurrencyUpdateResult result = co_await ExchangeCurrency(context_, std::move(update));
  if (!result.answered) {
    // The panel stays open and busy; a confirm sends the same totals again.
    widgets::ShowStatus(ErrorText, std::string(result.ErrorMessage()));
    co_return;
  }
  SetText(ErrorText, "");
  wwwText = result.reply;

  // An empty reply counts as a refusal: the panel closes, but the store and the tracker are
  // untouched, so the same steps can be claimed again.
  if (wwwText.empty()) {
    SetShown(ConvertPanel, false);
    // Every confirm goes back to its idle look, so that the next claim's panel shows none busy.
    ShowIdle();
    widgets::ShowStatus(ErrorText, "Error Try Again");
    co_return;
  }

  // Stores the very text that was sent; `cointotal` may have been recalculated by another claim
  // during the wait. The display reads the store, so this has to come before UpdateUI.
  context_.Settings().SetText(keys::CoinTotal, coins);
  if (CM != nullptr) CM->UpdateUI();
  if (clickedad) {
    SetShown(AdMenuConfirmImage, false);
    SetShown(AdMenuLoadingIcon, false);
    SetText(AdConfirmText, "Done");
  } else {
    SetShown(NonAdLoadingWheel, false);
    SetShown(AdMenuLoadingWheel, false);
    SetShown(NonAdConfirmText, true);
    SetShown(AdMenuConfirmText, true);
    SetText(NonAdConfirmText, "Done");
    SetText(AdMenuConfirmText, "Done");
  }
  // Waits until the coins are stored, since replacing the tracker discards the counted steps.
  ReplaceTracker();

  // Keeps "Done" readable for a second before the panel closes and its controls are reset.
  co_await engine::WaitForSeconds{kDoneSeconds};
  SetShown(ConvertPanel, false);
  ShowIdle();
}

void CounterManager::ReplaceTracker() {
  if (engine::GameObject* old = StepCounterGB.Get()) App().Destroy(*old);
  App().Instantiate(StepCounterManagerGB);
  FindTracker();
}

bool CounterManager::FindTracker() {
  engine::GameObject* tracker = App().Find(kStepManagerObject);
  // With no tracker found the handle is emptied, so Update sees null instead of an old object.
  StepCounterGB = tracker != nullptr ? tracker->Handle() : engine::ObjectHandle{};
  return tracker != nullptr;
}

void CounterManager::ShowIdle() {
  // The ad controls need resetting only after an ad conversion. The flag itself is left set until
  // the next confirm chooses again.
  if (clickedad) {
    SetShown(AdMenuConfirmImage, true);
    SetShown(AdMenuLoadingIcon, false);
    SetText(AdConfirmText, "");
  }
  SetShown(NonAdLoadingWheel, false);
  SetShown(AdMenuLoadingWheel, false);
  SetShown(NonAdConfirmText, true);
  SetShown(AdMenuConfirmText, true);
  SetText(NonAdConfirmText, "Confirm");
  SetText(AdMenuConfirmText, "Confirm");
}

}  // namespace brisk::app::wallet
