#pragma once
// The coin-drop game. A coin slides left and right above five reward slots; the drop button pays
// the drop cost and lets the coin fall under physics; the slot it reaches shows its reward in a
// popup, and claiming it (unchanged, or with one more after a watched ad) stores the new totals,
// starts the server sync, throws confetti and brings a new coin.
//
// Sliding (drop button pressable) -> dropped (button unpressable, cost paid, coin falling) ->
// reward shown (popup open) -> claimed (reward stored, sync started) -> sliding with a new coin.
// The game keeps the totals in `totalGold` and `totalMoney` from its first set-up step on and
// writes them to the settings store itself. The live controller is reachable as ins().

#include <cstdint>
#include <string>
#include <vector>

#include "app/wallet/RewardSlot.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/ObjectHandle.h"
#include "engine/ParticleSystem.h"
#include "engine/Template.h"

namespace brisk::engine {
class Animator;
}

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript;
class DropCoinManager;

class GameController : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit GameController(AppContext& context) : context_(context) {}

  // The live controller: the first one set up while no other was alive; null when none is.
  static GameController* ins() { return _ins.Get(); }

  // Wired by the screen. Non-owning.
  DropCoinManager* DCM = nullptr;
  CurrencyManagerScript* CMS = nullptr;
  engine::Label* ErrorText = nullptr;
  // The slots, and one anchor object per slot in the same order.
  std::vector<MultiDimensionalArray> RewardSlots;
  std::vector<engine::GameObject*> rewardSpawnPosition;
  // The coin: carries a CoinObject, a collider and a kinematic RigidBody2D.
  engine::Template coinObjectPrefab;
  // The coin's horizontal travel, in the coin container's local units.
  std::int32_t minXLimit = -400;
  std::int32_t maxXLimit = 400;
  std::int32_t dropCost = 5;
  engine::GameObject* popupPanel = nullptr;
  engine::GameObject* coinContainer = nullptr;
  engine::ImageView* rewardIcon = nullptr;
  engine::Button* dropButton = nullptr;
  engine::Label* rewardAmount = nullptr;
  engine::Label* dropCostText = nullptr;
  engine::ParticleSystem* confetiEffect = nullptr;

  // The coin and ticket totals.
  std::int32_t totalGold = 0;
  std::int32_t totalMoney = 0;

  // The slot the coin reached.
  int CollectedRewardIndex() const { return collectedRewardIndex; }
  void SetCollectedRewardIndex(int index) { collectedRewardIndex = index; }

  // The drop button: pays the drop cost and lets the coin fall, or shows "Not Enough Coins".
  void DropCoin();
  // The popup's claim button: pays the reached slot (plus the ad bonus), syncs, resets the game.
  void ClaimReward();
  // Called by the coin when it reached a slot: raises the slot's visual and opens the popup.
  void RewardResults();
  // Called when a rewarded ad was watched to the end: the claim pays one more.
  void CallRewardedAd();

  // The current coin (null between its destruction and the next one). Non-owning.
  engine::GameObject* CurrentCoin() const { return coinObject.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine<> SpawnRewards();
  engine::Routine<> MoveCoin();
  engine::Routine<> ShowNoCoins();
  void MakeCoin();
  void GetPlayerProgress();
  void ClaimDropCost();
  void ResetGame();
  // The animator of the reached slot's visual, or null.
  engine::Animator* CollectedSlotAnimator() const;

  static engine::ComponentHandle<GameController> _ins;

  AppContext& context_;
  int collectedRewardIndex = 0;
  std::int32_t rewardMultiplier = 0;
  float coinSpeedTime = 0.0f;
  float waitTime = 0.1f;
  bool isDrop = false;
  std::string moveDirection = "Left";
  engine::Vec2 coinStartPosition{0.0f, 780.0f};
  engine::ObjectHandle coinObject;
};

}  // namespace brisk::app::wallet
