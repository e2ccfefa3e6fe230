/*
 * Sells tickets for coins and lists the offers. Both scripts use the wallet's one list, so an id
 * shown by the listing is one the exchange can find, at the same price.
 */
#include "protocol/FormFields.h"
#include "server/domain/Wallet.h"
#include "server/endpoints/MoneyScripts.h"

namespace brisk::server {

// Buys the tickets of one of the server's offers; the phone names the offer, never the amounts.
ScriptReply ExchangeTicketsScript(const UrlForm& form, const RequestContext&, GameServices& services) {
  constexpr std::string_view kScript = "ExchangeTickets.php";
  auto begun = BeginMoneyCall(services, form, kScript);
  if (auto* refused = std::get_if<ScriptReply>(&begun)) return std::move(*refused);
  const MoneyCall& call = std::get<MoneyCall>(begun);
  // This wording runs on the store's outcome and becomes the reply kept for the key. Whatever is
  // not Changed is told as too few coins, with the totals.
  auto once = services.wallet.Exchange(call.key, form.Get(protocol::fields::kOffer), [](const WalletResult& result) {
    return MoneyText(result.outcome == WalletOutcome::Changed ? replies::kRecordUpdated : replies::kNotEnoughCoins,
                     result.totals);
  });
  if (!once) return Fault(services, kScript, once.ErrorText(), replies::kError);
  // An id that is malformed or matches no offer ends here, with no change asked of the store.
  if (!*once) return RefusalBeforeStore(call, replies::kUnknownOffer);
  return OnceText(call, **once);
}

// The offers of the exchange, one record each: "OfferID:|OfferCoins:|OfferTickets:".
ScriptReply GetTicketOffersScript(const UrlForm&, const RequestContext&, GameServices& services) {
  protocol::TaggedReplyBuilder reply;
  for (const TicketOffer& offer : services.wallet.Offers()) {
    reply.Add(tags::kOfferID, std::to_string(offer.id))
        .Add(tags::kOfferCoins, std::to_string(offer.coins))
        .Add(tags::kOfferTickets, std::to_string(offer.tickets))
        .EndRecord();
  }
  // With an empty offer list the loop adds nothing, and the app gets the "no data" text instead of
  // an empty reply.
  if (reply.Text().empty()) return std::string(protocol::kNoData);
  return reply.Take();
}

}  // namespace brisk::server
