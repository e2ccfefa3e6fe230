#pragma once
// One offer of the exchange screen: `ticketQ` tickets for `CoinPrice` coins, both set on the
// screen. Buying re-reads the stored totals, checks that the coins cover the price, sends both new
// totals through the currency update exchange and shows its progress in the offer's row of state
// buttons, exactly one shown at a time: Convert (at rest), Confirm, Loading, Done (1.5 s after a
// purchase) and Error (1.5 s after a refused one). The screen moves the row from Convert to
// Confirm and binds Confirm to convertItem().
//
// Refusals: coins below the price (nothing sent); a network error, a timeout or an HTTP error
// status; and an empty reply, which is how the server refuses an update. Each shows Error and
// stores nothing. While one offer's purchase runs, the screen's other offers are not pressable
// (PurchaseGate.h).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript;
class PurchaseGate;

// The row's states, one button each.
enum class PurchaseRowState { Convert, Confirm, Loading, Done, Error };

class PurchaseItemInfo : public engine::Component {
 public:
  // The Done and Error states show this long (game seconds).
  static constexpr float kResultSeconds = 1.5f;

  // `context` outlives the offer.
  explicit PurchaseItemInfo(AppContext& context) : context_(context) {}

  // The logged-in player, read at set-up; only UserID and Email are sent.
  std::string UserID, Name, Surname, Email;
  // The totals as last read or computed.
  std::int32_t tickettotal = 0;
  std::int32_t cointotal = 0;
  // Set by the screen: what the offer costs and gives.
  std::int32_t CoinPrice = 0;
  std::int32_t ticketQ = 0;
  // The wallet display on the object named "Manager", found at set-up; may stay null. Non-owning.
  CurrencyManagerScript* CMS = nullptr;
  // The row of state buttons, wired by the screen. Non-owning.
  engine::GameObject* ConvertButtonGB = nullptr;
  engine::GameObject* ConfirmButtonGB = nullptr;
  engine::GameObject* LoadingButtonGB = nullptr;
  engine::GameObject* DoneButtonGB = nullptr;
  engine::GameObject* ErrorButtonGB = nullptr;
  // The last reply of the currency update exchange.
  std::string wwwText;
  // Shared by every offer of the screen; null lets offers overlap. Set by the screen.
  std::shared_ptr<PurchaseGate> Gate;

  // Buys the offer (the Confirm button's action).
  void convertItem();
  // Refreshes the wallet display, then re-reads both totals.
  void UpdateCM();
  // Shows the button of `state` and hides the others.
  void ShowState(PurchaseRowState state);
  PurchaseRowState State() const { return state_; }

  // Sends the new totals and stores them once the server has taken them.
  engine::Routine<> UpdateCurrency(std::string userid, std::string email, std::string tickets, std::string coins);
  // The Error state for kResultSeconds, then Convert.
  engine::Routine<> ShowError();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ReadTotals();

  AppContext& context_;
  PurchaseRowState state_ = PurchaseRowState::Convert;
};

}  // namespace brisk::app::wallet
