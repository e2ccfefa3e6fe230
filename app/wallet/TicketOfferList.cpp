/*
 * Turns the server's reply into offer rows, once. Load starts the Fetch coroutine, which waits for
 * the reply, has ReadTicketOffers parse it and passes each offer to AddRow. The flag built_ is set
 * only when at least one usable offer came, so a failed fetch can be repeated, while after a
 * success Load does nothing.
 */
#include "app/wallet/TicketOfferList.h"

#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "protocol/Endpoints.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::wallet {

std::vector<TicketOffer> ReadTicketOffers(std::string_view reply) {
  namespace tags = protocol::tags;
  std::vector<TicketOffer> offers;
  for (std::string_view record : protocol::SplitRecords(reply)) {
    TicketOffer offer;
    offer.id = protocol::GetDataValue(record, tags::kOfferID);
    const auto coins = ParseDecimal(protocol::GetDataValue(record, tags::kOfferCoins));
    const auto tickets = ParseDecimal(protocol::GetDataValue(record, tags::kOfferTickets));
    // The optional counts are tested before they are dereferenced. One bad record, say with 0
    // tickets, drops out alone and the rest of the list stands.
    if (offer.id.empty() || !coins || !tickets || *coins <= 0 || *tickets <= 0) continue;
    offer.coinPrice = *coins;
    offer.tickets = *tickets;
    offers.push_back(std::move(offer));
  }
  return offers;
}

void TicketOfferList::Load() {
  // A second tap while a fetch runs is ignored, so rows are never added twice.
  if (built_ || !fetch_.IsDone()) return;
  fetch_ = StartCoroutine(Fetch());
}

engine::Routine<> TicketOfferList::Fetch() {
  widgets::SetShown(RetryButton, false);
  widgets::ShowStatus(StatusText, kLoadingText, true);
  auto request = GetFromServer(context_, context_.ServerUrl(protocol::endpoints::kGetTicketOffers));
  co_await engine::WaitFor(request);
  const platform::HttpOutcome& outcome = request->Outcome();
  const bool answered = AnswerArrived(context_, outcome, nullptr, OnNetworkError::LogOnly) && !outcome.httpError;
  const std::vector<TicketOffer> offers = answered ? ReadTicketOffers(outcome.text) : std::vector<TicketOffer>{};
  // A failed request and an answer without a usable offer both end here; built_ stays false, so
  // the retry works.
  if (offers.empty()) {
    if (answered) LogReply(context_, outcome.text, "No ticket offers in: ");
    widgets::ShowStatus(StatusText, kFailedText);
    widgets::SetShown(RetryButton, true);
    co_return;
  }
  widgets::ShowStatus(StatusText, "");
  built_ = true;
  for (std::size_t i = 0; i < offers.size(); ++i) {
    if (AddRow) AddRow(offers[i], static_cast<int>(i));
  }
}

}  // namespace brisk::app::wallet
