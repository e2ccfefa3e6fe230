#pragma once
// The exchange screen "TicketExchange", reached from the main menu: the wallet at the top, a
// switch between the ticket view (the offers that turn coins into tickets) and the coin view (the
// ways to earn coins), and a back button to the main menu.

#include <cstdint>
#include <span>

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

// One offer as the screen sets it.
struct TicketOffer {
  std::int32_t coinPrice;
  std::int32_t tickets;
};

// The screen's offers, in the order shown: objects "TicketOffer1", "TicketOffer2", ...
std::span<const TicketOffer> TicketOffers();

void BuildTicketExchangeScreen(AppContext& context);

}  // namespace brisk::app::wallet
