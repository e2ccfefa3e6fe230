#pragma once
// One offer of the exchange screen: `ticketQ` tickets for `CoinPrice` coins under the server's
// `OfferID`, all from the server's list. Buying re-reads the stored totals, checks that the coins
// cover the price, asks the server to apply the offer (ExchangeTickets.php), and shows its
// progress in the offer's row of state buttons, exactly one shown at a time: Convert (at rest),
// Confirm, Loading, Done (1.5 s after a purchase) and Error (1.5 s after a refused or lost one).
// The screen moves the row from Convert to Confirm and binds Confirm to convertItem(). The totals
// stored and shown are the ones the server's reply ends with.
//
// Refusals: coins below the price (nothing sent); the server's refusal, whose reason the screen's
// message line shows; and a lost answer (a network error, a timeout or an HTTP error status),
// which says so there too and keeps the purchase's request id, so that buying the same offer
// again is answered with what the server did and pays once. While one offer's purchase runs, the
// screen's other offers are not pressable (PurchaseGate.h).

#include <cstdint>
#include <memory>
#include <string>

#include "app/core/OperationId.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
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
  // Set by the screen from the server's list: the offer's id, what it costs and what it gives.
  std::string OfferID;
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
  // The screen's message line, for refusals; may be null. Non-owning.
  engine::Label* ErrorText = nullptr;
  // The way on from too few coins, shown with that refusal: to where coins are earned. May be
  // null. Non-owning.
  engine::GameObject* EarnCoinsButton = nullptr;
  // The last reply's text.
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

  // Asks the server to apply offer `offer`; the totals its reply ends with are stored.
  engine::Routine<> UpdateCurrency(std::string userid, std::string email, std::string offer);
  // The Error state for kResultSeconds, then Convert.
  engine::Routine<> ShowError();

 protected:
  void Start() override;
  void Update() override;

 private:
  void ReadTotals();

  AppContext& context_;
  PurchaseRowState state_ = PurchaseRowState::Convert;
  OperationId purchase_;
};

}  // namespace brisk::app::wallet
