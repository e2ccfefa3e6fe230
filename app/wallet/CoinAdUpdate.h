#pragma once
// Pays the reward of a watched rewarded ad: 5 coins on the stored coin total, the ticket total as
// stored, both sent through the currency update exchange; the totals are stored and shown once
// the server answered. A failed or empty answer loses the reward and changes nothing.
// Set-up finds the wallet display on the object named "Manager".

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript;

class CoinAdUpdate final : public engine::Component {
 public:
  static constexpr std::int32_t kAdReward = 5;
  static constexpr char kManagerName[] = "Manager";

  // `context` outlives the controller.
  explicit CoinAdUpdate(AppContext& context) : context_(context) {}

  CurrencyManagerScript* CM = nullptr;  // the wallet display, found at set-up
  std::int32_t tickettotal = 0;
  std::int32_t cointotal = 0;
  std::string wwwText;  // the last reply of the exchange
  std::string UserID;
  std::string Name;
  std::string Surname;
  std::string Email;

  // A rewarded ad was watched to the end: sends the stored totals with 5 more coins.
  void ADWatched();
  // Refreshes the wallet display and rereads both stored totals.
  void UpdateCM();

 protected:
  void Start() override;

 private:
  engine::Routine<> SendData(std::string userid, std::string email, std::string tickets, std::string coins);
  void ReadTotals();

  AppContext& context_;
};

}  // namespace brisk::app::wallet
