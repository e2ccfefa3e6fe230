#pragma once
// The coin-drop game's server sync: after each paid claim it sends the totals as stored to the
// server (the currency update exchange), and only once the server has answered with text does it
// store them again and refresh the wallet display, so the display shows a claimed reward only
// after the server has it. A failed or empty exchange leaves the display as it was; nothing is
// retried.

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript;

class DropCoinManager : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit DropCoinManager(AppContext& context) : context_(context) {}

  // The totals last parsed from the settings store.
  std::int32_t tickettotal = 0;
  std::int32_t cointotal = 0;
  // Wired by the screen; may be null. Non-owning.
  CurrencyManagerScript* CMS = nullptr;
  // The last reply text.
  std::string wwwText;
  // The player, read at the first set-up step.
  std::string UserID, Name, Surname, Email;

  // Reads both totals from the settings store again and sends them; ends when the exchange ends.
  engine::Routine<> UpdateDB();

 protected:
  void Awake() override;

 private:
  engine::Routine<> SendData(std::string userid, std::string email, std::string tickets, std::string coins);
  void ReadTotals();

  AppContext& context_;
};

}  // namespace brisk::app::wallet
