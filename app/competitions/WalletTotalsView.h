#pragma once
// The wallet totals at the top of the main menu: the ticket and coin totals of the settings store,
// shown in two labels and refreshed whenever a controller has stored new totals.

#include "engine/Component.h"
#include "engine/Label.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

class WalletTotalsView : public engine::Component {
 public:
  // `context` outlives the view.
  explicit WalletTotalsView(AppContext& context) : context_(context) {}

  // Wired by the screen. Non-owning.
  engine::Label* TicketsText = nullptr;
  engine::Label* CoinsText = nullptr;

  // Shows "TicketTotal" and "CoinTotal" as they are stored now (non-numbers as 0).
  void Refresh();

 protected:
  void Start() override { Refresh(); }

 private:
  AppContext& context_;
};

}  // namespace brisk::app::competitions
