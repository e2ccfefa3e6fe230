#pragma once
// Shows the reward of a watched rewarded ad: the server pays the 5 coins when it receives the
// view's "finished" and answers the player's totals, which are stored with that answer
// (RewardedAdController); this controller refreshes the wallet display and its own copy of them.
// Set-up finds the wallet display on the object named "Manager".

#include <cstdint>
#include <string>

#include "engine/Component.h"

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
  std::string UserID;
  std::string Name;
  std::string Surname;
  std::string Email;

  // A rewarded ad was watched to the end and the server told: shows the totals it answered.
  void ADWatched();
  // Refreshes the wallet display and rereads both stored totals.
  void UpdateCM();

 protected:
  void Start() override;

 private:
  void ReadTotals();

  AppContext& context_;
};

}  // namespace brisk::app::wallet
