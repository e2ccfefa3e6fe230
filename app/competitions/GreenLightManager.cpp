/*
 * Runs one vote, from the press of the send button to the closing of the panel, as a chain of
 * coroutines. SendVote picks the path: resend a vote whose answer was lost, start a new one with
 * Vote, or show the no-coins message and let Reset clear it. Vote fetches the current total,
 * GetName adds one and starts UpdateVote, and UpdateVote sends the money request, then reports a
 * failure or goes on to FinishVote. pendingVote_ and voteOperation_ carry an undecided vote across
 * presses and are cleared together, by a definite answer or by a press for another tile.
 */
#include "app/competitions/GreenLightManager.h"

#include <limits>

#include "app/competitions/GreenLightCompInfo.h"
#include "app/core/AppContext.h"
#include "app/core/MoneyRequest.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "engine/Application.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::competitions {
namespace {

namespace fields = protocol::fields;
using protocol::GetDataValue;

}  // namespace

void GreenLightManager::Start() {
  const platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  tickettotal = settings.GetText(keys::TicketTotal);
  cointotal = settings.GetText(keys::CoinTotal);
}

void GreenLightManager::Update() {
  // The tile sets CompName directly, so the label is compared with it here and set again only when
  // the two differ.
  if (NameText != nullptr && NameText->Text() != CompName) NameText->SetText(CompName);
}

void GreenLightManager::SetSendable(bool sendable) {
  if (SendButton != nullptr) SendButton->interactable = sendable;
}

void GreenLightManager::ShowMessage(std::string_view text, bool isSuccess) {
  widgets::ShowStatus(ErrorText, std::string(text), isSuccess);
}

void GreenLightManager::SendVote() {
  if (!vote_.IsDone()) return;
  wwwText.clear();
  // The totals read at Start may be out of date by now, and the coin check below depends on them.
  tickettotal = context_.Settings().GetText(keys::TicketTotal);
  cointotal = context_.Settings().GetText(keys::CoinTotal);
  SetSendable(false);
  // A vote from another tile is another operation; the lost one is the server's to have counted.
  votingTile_ = CompName;
  if (pendingVote_ && pendingVote_->tileName != votingTile_) {
    pendingVote_.reset();
    voteOperation_.Settle();
  }
  // The resend comes before the coin check and reuses the stored total. If 41 was read and 42
  // sent, and the server did count it, a fresh read would give 42 and send 43 for the same vote.
  if (pendingVote_) {
    ShowMessage(kSendingMessage);
    vote_ = StartCoroutine(UpdateVote(pendingVote_->compName, pendingVote_->total));
  } else if (ParseTotal(cointotal) > 0) {
    vote_ = StartCoroutine(Vote(CompName));
  } else {
    ShowMessage(kNotEnoughCoins);
    // Reset makes the button usable again after the message, so it stays disabled for those 1.5
    // seconds.
    vote_ = StartCoroutine(Reset());
  }
}

engine::Routine<> GreenLightManager::Reset() {
  co_await engine::WaitForSeconds{kResetSeconds};
  SetSendable(true);
  ShowMessage({});
}

void GreenLightManager::FailStep(std::string message) {
  ShowMessage(message);
  SetSendable(true);
}

engine::Routine<> GreenLightManager::Vote(std::string CompName) {
  ShowMessage(kSendingMessage);
  protocol::UrlForm form;
  form.Add(std::string(fields::kComingSoonName), std::move(CompName));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetComingSoonComps), form);
  co_await engine::WaitFor(request);
  const platform::HttpOutcome& outcome = request->Outcome();
  if (!AnswerArrived(context_, outcome, nullptr, OnNetworkError::LogOnly)) {
    FailStep(std::string(NetworkErrorMessage(outcome)));
    co_return;
  }
  ShowMessage({});
  wwwText = outcome.text;
  if (wwwText == protocol::kNoData || outcome.httpError) {
    FailStep(std::string(kGeneralMessage));
    co_return;
  }
  GetName(wwwText);
}

void GreenLightManager::GetName(const std::string& wwtext) {
  CompName = GetDataValue(wwtext, protocol::tags::kCompName);
  VoteTotal = GetDataValue(wwtext, protocol::tags::kVoteTotal);
  const std::optional<std::int32_t> total = ParseDecimal(VoteTotal);
  // A total that is not a decimal integer (or has no room for one more) leaves the vote unsent.
  if (!total || *total == std::numeric_limits<std::int32_t>::max()) {
    FailStep(std::string(kGeneralMessage));
    return;
  }
  // Stored before the request goes out, so that a lost answer leaves everything a resend needs. A
  // VoteTotal of 41 is kept as FormatTotal(42).
  pendingVote_ = PendingVote{votingTile_, CompName, FormatTotal(*total + 1)};
  // vote_ now follows UpdateVote instead of Vote, which ends right after this call. SendVote
  // therefore keeps ignoring presses until the second request and FinishVote are through.
  vote_ = StartCoroutine(UpdateVote(CompName, pendingVote_->total));
}

engine::Routine<> GreenLightManager::UpdateVote(std::string CompName, std::string vottat) {
  protocol::UrlForm form;
  form.Add(std::string(fields::kComingSoonName), std::move(CompName))
      .Add(std::string(fields::kVoteTotal), std::move(vottat));
  const MoneyAnswer answer = co_await SendMoneyRequest(context_, protocol::endpoints::kUpdateComingSoonComps,
                                                       std::move(form), voteOperation_.Current());
  // Done before the switch, since its branches can suspend. An answer that isn't definite leaves
  // the id and the stored vote for the next press.
  if (answer.Definite()) {
    voteOperation_.Settle();
    pendingVote_.reset();
  }
  wwwText = answer.reply.text;
  switch (answer.kind) {
    case MoneyAnswer::Kind::kSessionRefused:
      co_await EndRefusedSession(context_, ErrorText);
      co_return;
    case MoneyAnswer::Kind::kNoAnswer:
    case MoneyAnswer::Kind::kRefused:
      FailStep(answer.Message());
      co_return;
    case MoneyAnswer::Kind::kDone:
      co_await FinishVote();
      co_return;
  }
}

engine::Routine<> GreenLightManager::FinishVote() {
  ShowMessage(kVoteDone, true);
  // The screen's wallet shows the server's totals at once, not on the next visit.
  if (auto* shown = App().FindComponent<wallet::CurrencyManagerScript>()) shown->UpdateUI();
  RefreshTiles();
  co_await engine::WaitForSeconds{kDoneSeconds};
  ShowMessage({});
  if (NameText != nullptr) NameText->SetText({});
  cointotal = context_.Settings().GetText(keys::CoinTotal);
  SetSendable(true);
  // Hiding comes last, when the label, the coin total and the button are already back to idle for
  // the next opening.
  if (ThisGB != nullptr) ThisGB->SetActive(false);
}

void GreenLightManager::RefreshTiles() {
  for (engine::GameObject* tile : {Comp1, Comp2, Comp3}) {
    if (tile == nullptr) continue;
    if (auto* info = tile->GetComponent<GreenLightCompInfo>()) info->GetCompTotal();
  }
}

void GreenLightManager::Close() {
  ShowMessage({});
  if (NameText != nullptr) NameText->SetText({});
  SetSendable(true);
  if (ThisGB != nullptr) ThisGB->SetActive(false);
}

}  // namespace brisk::app::competitions
