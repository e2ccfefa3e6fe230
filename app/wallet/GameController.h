#pragma once
// The coin-drop game. A coin slides left and right above five reward slots; the drop button has
// the server charge the drop (StartCoinDrop.php) and, once it has, lets the coin fall through the
// drop's simulation (the board's rules, seeded by the server); the slot it reaches shows its reward
// in a popup, and claiming it (unchanged, or with one more after a watched ad) has the server
// replay the drop and pay (ClaimCoinDrop.php), throws confetti and brings a new coin.
//
// Sliding (drop button pressable) -> starting (button unpressable, the server asked) -> dropped
// (cost paid, coin falling) -> reward shown (popup open) -> claiming (the server asked) -> claimed
// (the server's totals stored) -> sliding with a new coin. With no answer to the start the coin
// slides on and the error line says so; a lost claim leaves the popup open for another press,
// which repeats the same request. The server's slot is the one paid and shown, and the totals are
// always the server's. The live controller is reachable as ins().

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/wallet/RewardSlot.h"
#include "protocol/MoneyReply.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/ObjectHandle.h"
#include "engine/ParticleSystem.h"
#include "engine/Sound.h"
#include "engine/Template.h"

namespace brisk::engine {
class Animator;
}

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript;
class DropCoinAds;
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
  // The coin: carries a CoinObject.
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
  // The way to more coins, shown when a drop was refused for too few: it opens the steps screen.
  // May be null.
  engine::GameObject* earnCoinsButton = nullptr;
  engine::ParticleSystem* confetiEffect = nullptr;
  // The popup's claim button, its error line and its watch-ad offer; each may be null.
  engine::Button* claimButton = nullptr;
  engine::Label* claimErrorText = nullptr;
  DropCoinAds* adOffer = nullptr;

  // The coin and ticket totals.
  std::int32_t totalGold = 0;
  std::int32_t totalMoney = 0;

  // The slot the coin reached.
  int CollectedRewardIndex() const { return collectedRewardIndex; }
  void SetCollectedRewardIndex(int index) { collectedRewardIndex = index; }

  // The drop button: has the server charge the drop and lets the coin fall, or shows
  // "Not Enough Coins".
  void DropCoin();
  // The popup's claim button: has the server pay the drop (plus the ad bonus) and resets the game.
  // A drop is claimed once: while its claim is on its way, and once it was answered, presses do
  // nothing; after a lost answer a press sends the same claim again.
  void ClaimReward();
  // Called by the coin when it reached a slot: raises the slot's visual and opens the popup.
  void RewardResults();
  // Plays one of the game's sounds, when the player has sound on.
  void PlaySound(engine::SoundEffect effect);
  // Called when a rewarded ad was watched to the end: the claim pays one more, redeeming
  // `watchedView` (the server's id of that view). Ignored once the drop's claim was sent.
  void CallRewardedAd(std::string watchedView);

  // The current coin (null between its destruction and the next one). Non-owning.
  engine::GameObject* CurrentCoin() const { return coinObject.Get(); }
  // The drop the server started and the coin plays, until its claim was answered.
  struct ServerDrop {
    std::string id;
    int boardVersion = 0;
    std::uint32_t seed = 0;
    std::int32_t releaseX = 0;
  };
  const std::optional<ServerDrop>& CurrentDrop() const { return drop_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine<> SpawnRewards();
  engine::Routine<> MoveCoin();
  engine::Routine<> ShowMessage(engine::Label* label, std::string text, float seconds);
  engine::Routine<> StartDrop(std::int32_t releaseX);
  engine::Routine<> SendClaim();
  engine::Routine<> PayServerSlot(int serverSlot);
  // Shows `text` in `label` for `seconds`, in place of any message still standing.
  void Say(engine::Label* label, std::string text, float seconds);
  void SayNoCoins();
  // Plays the popup's entrance or its way out.
  void SetPopupShown(bool shown);
  // Sends what the server's answer says it paid flying from the popup to the wallet.
  void FlyPaidReward(const protocol::MoneyReply& reply);
  void MakeCoin();
  void GetPlayerProgress();
  void LetCoinFall(const ServerDrop& drop);
  void SlideOn();
  void ResetGame();
  // The totals as the drop manager stored them from the server's last answer.
  void TakeServerTotals();
  // The animator of the reached slot's visual, or null.
  engine::Animator* CollectedSlotAnimator() const;

  static engine::ComponentHandle<GameController> _ins;

  AppContext& context_;
  int collectedRewardIndex = 0;
  std::int32_t rewardMultiplier = 0;
  float coinSpeedTime = 0.0f;
  float waitTime = 0.1f;
  bool isDrop = false;
  std::optional<ServerDrop> drop_;
  // The claim's view, fixed when the claim was first sent, so that a repeat sends the same request.
  std::optional<std::string> claimView_;
  bool claiming_ = false;  // a claim is on its way
  engine::RoutineHandle message_;
  std::string moveDirection = "Left";
  engine::Vec2 coinStartPosition{0.0f, 780.0f};
  engine::ObjectHandle coinObject;
};

}  // namespace brisk::app::wallet
