/*
 * Runs a step claim from the live count to the paid coins. Update copies the tracker's count,
 * ClaimSteps fixes a claim from it and opens the panel, and either confirm goes through StartSend
 * to the SendData routine, which ends in ShowPaid or returns the controls to idle. The routine's
 * handle tells whether a conversion is running, and claim_ tells whether an earlier claim still
 * awaits a definite answer; together they decide if a press is ignored, repeats the old claim or
 * begins a new one. The tracker is replaced only after payment.
 */
#include "app/wallet/CounterManager.h"

#include <utility>

#include "app/core/AppContext.h"
#include "app/core/MoneyRequest.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/RewardFlight.h"
#include "app/core/NotEnoughMessage.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/StepManagerScript.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"

namespace brisk::app::wallet {
namespace {

using widgets::SetShown;
using widgets::SetText;

// A label shown or hidden with its object, as a button's caption is.
void SetShown(engine::Label* label, bool shown) {
  // The null test has to come first, because Object() is called on the label to reach the overload
  // that takes a game object.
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
  // Kept now because ConfirmAdConvert blanks this label; ShowIdle puts the saved caption back.
  if (AdConfirmText != nullptr) adCaption_ = AdConfirmText->Text();

  tickettotal = ParseTotal(settings.GetText(keys::TicketTotal));
  cointotal = ParseTotal(settings.GetText(keys::CoinTotal));
  NoticeRead = settings.GetInt(keys::NoticeRead);

  isstarted = FindTracker();
  SetShown(StartCounterButton, !isstarted);
  SetShown(ClaimButton, isstarted);
}

void CounterManager::Update() {
  if (!isstarted) return;
  // The handle is resolved again each frame, since ReplaceTracker destroys the object it refers
  // to. With no tracker the last count simply stays on screen.
  engine::GameObject* tracker = StepCounterGB.Get();
  const StepManagerScript* steps = tracker != nullptr ? tracker->GetComponent<StepManagerScript>() : nullptr;
  if (steps == nullptr) return;
  totalsteps = steps->stepCount;
  SetText(StepText, std::to_string(totalsteps));
  DimClaimWhileShort();
}

void CounterManager::DimClaimWhileShort() {
  auto* button = ClaimButton != nullptr ? ClaimButton->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) return;
  // Only the colour changes: at 999 steps the button is dimmed but still takes presses, so
  // ClaimSteps can explain the shortage. At 1000 it has its normal colour.
  button->normalColour = totalsteps < kMinimumClaim ? theme::kPrimaryDisabled : theme::kPrimary;
}

void CounterManager::StartCounting() {
  if (NoticeRead == 0) {
    SetShown(Notice, true);
    context_.Settings().SetInt(keys::NoticeRead, 1);
  }
  context_.Settings().SetInt(keys::StepCountingStarted, 1);
  isstarted = true;
  App().Instantiate(StepCounterManagerGB);
  // The template must be instantiated first, because the tracker is looked up by name among
  // existing objects.
  FindTracker();
  SetShown(StartCounterButton, false);
  SetShown(ClaimButton, true);
}

void CounterManager::ClaimSteps() {
  if (Converting()) return;
  // A claim whose answer was lost is the one the panel offers again.
  if (!claim_.Pending()) {
    if (totalsteps < kMinimumClaim) {
      StartCoroutine(ShowNotEnoughSteps());
      return;
    }
    // The claim is a snapshot: if 1450 steps are captured and the count reaches 1460 before the
    // confirm, 1450 are still sent. The minimum is not tested again for a pending claim, whose
    // steps were already accepted here.
    claimedSteps_ = totalsteps;
    claimedView_.clear();
  }
  SetShown(ConvertPanel, true);
  SetText(ConvertPanelTotalSteps, std::to_string(claimedSteps_));
  // Coins follow the captured steps, not the live count: 1450 steps hold seven full 200s, so the
  // panel offers 7.
  totalcoins = CoinsFor(claimedSteps_);
  SetText(ConvertPanelTotalCoins, std::to_string(totalcoins));
  SetText(ConvertPanelText, "");
}

void CounterManager::ConfirmConvert() {
  if (Converting()) return;
  SetShown(NonAdLoadingWheel, true);
  SetShown(AdMenuLoadingWheel, true);
  SetShown(NonAdConfirmText, false);
  SetShown(AdMenuConfirmText, false);
  // Set before the send, as ShowPaid and ShowIdle use it to choose which controls to change.
  clickedad = false;
  StartSend({});
}

void CounterManager::ConfirmAdConvert(std::string view) {
  if (Converting()) return;
  clickedad = true;
  SetShown(AdMenuConfirmImage, false);
  SetShown(AdMenuLoadingIcon, true);
  SetText(AdConfirmText, "");
  StartSend(std::move(view));
}

// An empty view stands for a plain claim. If an ad claim's answer is lost and the player then
// confirms plainly, the stored view is sent again and the empty one is dropped.
void CounterManager::StartSend(std::string view) {
  // A resend is the same claim, whichever confirm sends it.
  if (!claim_.Pending()) claimedView_ = std::move(view);
  // Converting() reads this handle, so a routine started without storing it would leave the
  // confirms open to a second press.
  conversion_ = StartCoroutine(SendData(UserID, Email, std::to_string(claimedSteps_), claimedView_));
}

void CounterManager::ShowPanelMessage(const std::string& text, bool isSuccess) {
  widgets::ShowStatus(ConvertPanelText, text, isSuccess);
}

engine::Routine<> CounterManager::ShowNotEnoughSteps() {
  widgets::ShowStatus(ErrorText, NotEnoughMessage("Not Enough Steps To Convert", kMinimumClaim, totalsteps));
  SetShown(CoinDropButton, true);
  co_await engine::WaitForSeconds{kNotEnoughSeconds};
  SetText(ErrorText, "");
}

engine::Routine<> CounterManager::SendData(std::string userid, std::string email, std::string steps,
                                           std::string view) {
  namespace fields = protocol::fields;
  ShowPanelMessage("Sending...", true);
  context_.Log().Log("Start Search");
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), std::move(userid))
      .Add(std::string(fields::kUserEmail), std::move(email))
      .Add(std::string(fields::kSteps), std::move(steps))
      .Add(std::string(fields::kView), std::move(view));
  const MoneyAnswer answer =
      co_await SendMoneyRequest(context_, protocol::endpoints::kClaimSteps, std::move(form), claim_.Current());
  // A definite answer, even a refusal, closes the claim, so the next ClaimSteps takes a fresh
  // count. Otherwise it stays pending and a confirm repeats it.
  if (answer.Definite()) claim_.Settle();
  wwwText = answer.reply.text;
  if (CM != nullptr) CM->UpdateUI();
  switch (answer.kind) {
    case MoneyAnswer::Kind::kSessionRefused:
      co_await EndRefusedSession(context_, ConvertPanelText);
      co_return;
    case MoneyAnswer::Kind::kNoAnswer:
    case MoneyAnswer::Kind::kRefused:
      // The panel stays open with its controls usable: a confirm tries again.
      ShowIdle();
      ShowPanelMessage(answer.Message());
      co_return;
    case MoneyAnswer::Kind::kDone:
      // Awaited rather than started separately, so that the conversion counts as running until the
      // panel has closed.
      co_await ShowPaid(answer.reply);
      co_return;
  }
}

// Prefers the server's figures to the panel's own. Without a paid amount in the reply, the coin
// label keeps its value and the message falls back to totalcoins; a non-empty limit replaces the
// plain "+7 coins" line with the steps paid for and the reason.
engine::Routine<> CounterManager::ShowPaid(protocol::MoneyReply reply) {
  const std::string paidCoins = reply.Get(protocol::tags::kPaidCoins);
  const std::string limited = reply.Get(protocol::tags::kLimited);
  if (!paidCoins.empty()) SetText(ConvertPanelTotalCoins, paidCoins);
  PlaySound(context_, engine::SoundEffect::kClaim);
  if (ConvertPanelTotalCoins != nullptr) {
    FlyReward(context_, ConvertPanelTotalCoins->Object().WorldRect(), ParseTotal(paidCoins), RewardUnit::kCoins);
  }
  if (limited.empty()) {
    ShowPanelMessage("+" + (paidCoins.empty() ? std::to_string(totalcoins) : paidCoins) + " coins", true);
  } else {
    const std::string paidSteps = reply.Get(protocol::tags::kPaidSteps);
    ShowPanelMessage("Paid for " + paidSteps + " steps: " + limited);
  }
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
  ReplaceTracker();

  co_await engine::WaitForSeconds{kDoneSeconds};
  SetShown(ConvertPanel, false);
  // ClaimSteps does not touch these captions, so without this reset the panel would next open
  // still reading "Done".
  ShowIdle();
}

void CounterManager::ReplaceTracker() {
  if (engine::GameObject* old = StepCounterGB.Get()) {
    // The paid steps leave the kept count, so the fresh tracker counts from 0.
    if (auto* tracker = old->GetComponent<StepManagerScript>()) tracker->ClearCount();
    App().Destroy(*old);
  }
  App().Instantiate(StepCounterManagerGB);
  FindTracker();
}

bool CounterManager::FindTracker() {
  engine::GameObject* tracker = App().Find(kStepManagerObject);
  // A failed search also empties the handle, so Update stops reading a tracker that is gone.
  StepCounterGB = tracker != nullptr ? tracker->Handle() : engine::ObjectHandle{};
  return tracker != nullptr;
}

void CounterManager::ShowIdle() {
  // The watch-ad button is altered only by an ad conversion, so a plain one leaves it alone. The
  // confirm captions are reset in both cases.
  if (clickedad) {
    SetShown(AdMenuConfirmImage, true);
    SetShown(AdMenuLoadingIcon, false);
    SetText(AdConfirmText, adCaption_);
  }
  SetShown(NonAdLoadingWheel, false);
  SetShown(AdMenuLoadingWheel, false);
  SetShown(NonAdConfirmText, true);
  SetShown(AdMenuConfirmText, true);
  SetText(NonAdConfirmText, "Confirm");
  SetText(AdMenuConfirmText, "Confirm");
}

}  // namespace brisk::app::wallet
