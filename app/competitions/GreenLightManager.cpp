/*
 * Casts a vote as a chain of coroutines in which each step starts the next after a good reply:
 * SendVote checks the coins, Vote reads the current total, GetName adds one, UpdateVote writes it
 * back and SendData sends the reduced wallet. The wallet totals and the competition name travel
 * between steps in members, so two chains must not run at once; SendVote disables the send button
 * for that reason.
 */
#include "app/competitions/GreenLightManager.h"

#include <limits>

#include "app/competitions/GreenLightCompInfo.h"
#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "engine/Application.h"
#include "app/wallet/CurrencyUpdate.h"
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
  // Follows CompName on each update, so a name set by a tile or taken from a reply shows without a
  // further call; the comparison avoids setting the same text again.
  if (NameText != nullptr && NameText->Text() != CompName) NameText->SetText(CompName);
}

void GreenLightManager::SetSendable(bool sendable) {
  if (SendButton != nullptr) SendButton->interactable = sendable;
}

void GreenLightManager::ShowMessage(std::string_view text, bool isSuccess) {
  widgets::ShowStatus(ErrorText, std::string(text), isSuccess);
}

void GreenLightManager::SendVote() {
  wwwText.clear();
  // The wallet sent later is the one stored now, not the one read when the panel opened.
  tickettotal = context_.Settings().GetText(keys::TicketTotal);
  cointotal = context_.Settings().GetText(keys::CoinTotal);
  // Disabled before either coroutine starts, so a second press cannot begin another vote on the
  // same totals.
  SetSendable(false);
  if (ParseTotal(cointotal) > 0) {
    StartCoroutine(Vote(CompName));
  } else {
    ShowMessage(kNotEnoughCoins);
    StartCoroutine(Reset());
  }
}

// Ends the refusal for too few coins: the message stays for 1.5 game seconds, with the button
// disabled until then.
engine::Routine<> GreenLightManager::Reset() {
  co_await engine::WaitForSeconds{kResetSeconds};
  SetSendable(true);
  ShowMessage({});
}

engine::Routine<> GreenLightManager::Vote(std::string CompName) {
  ShowMessage(kSendingMessage);
  protocol::UrlForm form;
  form.Add(std::string(fields::kComingSoonName), std::move(CompName));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetComingSoonComps), form);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), nullptr, OnNetworkError::LogOnly)) co_return;
  ShowMessage({});
  wwwText = request->Outcome().text;
  if (wwwText != protocol::kNoData) GetName(wwwText);
}

void GreenLightManager::GetName(const std::string& wwtext) {
  // From here on the server's form of the name is used, both for the update and in the panel's
  // label.
  CompName = GetDataValue(wwtext, protocol::tags::kCompName);
  VoteTotal = GetDataValue(wwtext, protocol::tags::kVoteTotal);
  // A total of "41" is sent on as "42". The largest 32-bit value, 2147483647, is turned away below
  // because adding one would overflow.
  const std::optional<std::int32_t> total = ParseDecimal(VoteTotal);
  // A total that is not a decimal integer (or has no room for one more) leaves the vote unsent.
  if (!total || *total == std::numeric_limits<std::int32_t>::max()) return;
  StartCoroutine(UpdateVote(CompName, FormatTotal(*total + 1)));
}

engine::Routine<> GreenLightManager::UpdateVote(std::string CompName, std::string vottat) {
  protocol::UrlForm form;
  form.Add(std::string(fields::kComingSoonName), std::move(CompName))
      .Add(std::string(fields::kVoteTotal), std::move(vottat))
      .Add(std::string(fields::kToken), context_.Settings().GetText(keys::Token));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kUpdateComingSoonComps), form);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), nullptr, OnNetworkError::LogOnly)) co_return;
  wwwText = request->Outcome().text;
  // Only this exact reply lets the wallet go out; any other text ends the chain with the stored
  // coin total unchanged.
  if (wwwText != protocol::replies::kRecordUpdated) co_return;
  // SendVote started the chain with a coin total above 0, so a stored "5" is sent as "4" and the
  // lowest case, "1", as "0".
  StartCoroutine(SendData(UserID, Email, tickettotal, FormatTotal(ParseTotal(cointotal) - 1)));
}

engine::Routine<> GreenLightManager::SendData(std::string userid, std::string email, std::string tickets,
                                              std::string coins) {
  ShowMessage(kSendingMessage);
  context_.Log().Log("Start Search");
  // `coins` is copied while the other texts are moved, because it is needed again below for the
  // settings.
  wallet::CurrencyUpdate update{std::move(userid), std::move(email), std::move(tickets), coins};
  const wallet::CurrencyUpdateResult result = co_await wallet::ExchangeCurrency(context_, std::move(update));
  if (!result.answered) {
    ShowMessage(result.ErrorMessage());
    co_return;
  }
  ShowMessage({});
  wwwText = result.reply;
  // An empty reply leaves the stored coin total as it was and enables the button for another try.
  if (wwwText.empty()) {
    ShowMessage(kEmptyReplyMessage);
    SetSendable(true);
    co_return;
  }
  ShowMessage(kVoteDone, true);
  context_.Settings().SetText(keys::CoinTotal, coins);
  // The screen's wallet shows the coin the vote cost at once, not on the next visit.
  if (auto* shown = App().FindComponent<wallet::CurrencyManagerScript>()) shown->UpdateUI();
  RefreshTiles();
  co_await engine::WaitForSeconds{kDoneSeconds};
  ShowMessage({});
  if (NameText != nullptr) NameText->SetText({});
  cointotal = context_.Settings().GetText(keys::CoinTotal);
  SetSendable(true);
  // Hiding the panel ends its running coroutines, this one included, so it has to be the last
  // step.
  if (ThisGB != nullptr) ThisGB->SetActive(false);
}

void GreenLightManager::RefreshTiles() {
  for (engine::GameObject* tile : {Comp1, Comp2, Comp3}) {
    // An unwired tile is skipped; the others each ask the server for their own total.
    if (tile == nullptr) continue;
    if (auto* info = tile->GetComponent<GreenLightCompInfo>()) info->GetCompTotal();
  }
}

void GreenLightManager::Close() {
  ShowMessage({});
  if (NameText != nullptr) NameText->SetText({});
  // A vote cut short by hiding the panel never reaches its own SetSendable(true), so the button is
  // enabled here for the next opening.
  SetSendable(true);
  if (ThisGB != nullptr) ThisGB->SetActive(false);
}

}  // namespace brisk::app::competitions
