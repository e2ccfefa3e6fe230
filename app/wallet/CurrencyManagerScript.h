#pragma once
// The wallet display: the ticket and coin totals of the settings store, shown exactly as they are
// stored ("007" stays "007", a missing key shows empty). It reads the store in its set-up step and
// again only when a controller calls UpdateUI() after writing new totals; it never watches the
// store. Every screen with a wallet shows it through this controller (the pills of
// WalletPills.h); on the exchange screen it sits on the object named "Manager", where the offers
// find it.
//
//   auto& wallet = screen.AddChild("Manager").AddComponent<wallet::CurrencyManagerScript>(context);
//   wallet::AddWalletPills(header, wallet, 120.0f);
//   ...
//   context.Settings().SetText(keys::CoinTotal, "12");
//   wallet.UpdateUI();                       // the coin pill now shows "12"

#include <string>

#include "engine/Component.h"
#include "engine/Label.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript : public engine::Component {
 public:
  // `context` outlives the display.
  explicit CurrencyManagerScript(AppContext& context) : context_(context) {}

  // Wired by the screen; either may be null. Non-owning.
  engine::Label* TicketAmounttxt = nullptr;
  engine::Label* CoinAmounttxt = nullptr;
  // The stored text of "TicketTotal" and "CoinTotal" as last read.
  std::string tickettotal;
  std::string cointotal;

  // Reads both totals as text and shows them unchanged.
  void UpdateUI();

 protected:
  void Start() override { UpdateUI(); }

 private:
  AppContext& context_;
};

}  // namespace brisk::app::wallet
