#pragma once
// The exchange screen's offers as the server keeps them: at set-up it asks GetTicketOffers.php
// for its list (records of OfferID, OfferCoins, OfferTickets), and hands each well-formed offer,
// in the server's order, to the screen's row builder. While the list is on its way the status line
// says so; when it cannot be had, the status line says that and the retry button asks again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

// One offer: `tickets` tickets for `coinPrice` coins, bought by its id.
struct TicketOffer {
  std::string id;
  std::int32_t coinPrice = 0;
  std::int32_t tickets = 0;
};

// The offers of a GetTicketOffers.php reply; records with a missing id or counts that are not
// positive decimal numbers are left out.
std::vector<TicketOffer> ReadTicketOffers(std::string_view reply);

class TicketOfferList : public engine::Component {
 public:
  static constexpr char kLoadingText[] = "Loading offers...";
  static constexpr char kFailedText[] = "The offers could not be loaded";

  // `context` outlives the list.
  explicit TicketOfferList(AppContext& context) : context_(context) {}

  // Wired by the screen; non-owning, each may be null.
  engine::Label* StatusText = nullptr;
  engine::GameObject* RetryButton = nullptr;
  // Builds the row of offer `index` (from 0).
  std::function<void(const TicketOffer& offer, int index)> AddRow;

  // Asks for the list again (the retry button's action).
  void Load();

 protected:
  void Start() override { Load(); }

 private:
  engine::Routine<> Fetch();

  AppContext& context_;
  engine::RoutineHandle fetch_;
  bool built_ = false;
};

}  // namespace brisk::app::wallet
