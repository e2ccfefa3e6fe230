#pragma once
// The exchange screen "TicketExchange", reached from the main menu: the wallet at the top, a
// switch between the ticket view (the offers that turn coins into tickets) and the coin view (the
// ways to earn coins, each with a control that leads there), and a back button to the main menu. The offers are the server's
// (TicketOfferList.h): rows "TicketOffer1", "TicketOffer2", ... appear once its list arrived.

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

void BuildTicketExchangeScreen(AppContext& context);

}  // namespace brisk::app::wallet
