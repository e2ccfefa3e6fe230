/*
 * Plays the coin-drop round as a loop around one coin handle and the `isDrop` flag. SpawnRewards
 * fills the anchors, enables the drop button and starts MoveCoin; a paid drop sets `isDrop`, which
 * ends that slide, and hands the coin to physics. RewardResults and ClaimReward then work on the
 * slot index set from outside, and ResetGame makes the next coin and starts MoveCoin again. The
 * totals are read from the settings once, in Awake; after that they change in memory and are
 * written back with each cost or reward.
 */
#include "app/wallet/GameController.h"

#include <cmath>

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Totals.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/DropCoinManager.h"
#include "app/wallet/Reward.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/RigidBody2D.h"

namespace brisk::app::wallet {

engine::ComponentHandle<GameController> GameController::_ins;

void GameController::Awake() {
  if (ins() == nullptr) _ins = engine::ComponentHandle<GameController>(*this);
  if (dropCostText != nullptr) dropCostText->SetText(std::to_string(dropCost));
  MakeCoin();
  GetPlayerProgress();
}

void GameController::Start() { StartCoroutine(SpawnRewards()); }

void GameController::OnDestroy() {
  // Only the registered controller clears the handle, so destroying a second one leaves the first
  // reachable through ins().
  if (_ins.Get() == this) _ins = {};
}

void GameController::MakeCoin() {
  engine::GameObject& coin = App().Instantiate(coinObjectPrefab, coinContainer);
  coin.Rect().rotation = coinContainer != nullptr ? coinContainer->Rect().rotation : 0.0f;
  coin.Rect().position = coinStartPosition;
  coinObject = coin.Handle();
}

void GameController::GetPlayerProgress() {
  totalMoney = ParseTotal(context_.Settings().GetText(keys::TicketTotal));
  totalGold = ParseTotal(context_.Settings().GetText(keys::CoinTotal));
}

engine::Routine<> GameController::SpawnRewards() {
  // Stops at the shorter of the two lists, so a slot without an anchor, or an anchor without a
  // slot, gets no visual.
  for (std::size_t i = 0; i < RewardSlots.size() && i < rewardSpawnPosition.size(); ++i) {
    engine::GameObject& visual = App().Instantiate(RewardSlots[i].rewardPrefab, rewardSpawnPosition[i]);
    visual.Rect().position = {0.0f, 0.0f};
    auto* reward = visual.GetComponentInChildren<Reward>();
    if (reward != nullptr && reward->rewardAmountText != nullptr) {
      reward->rewardAmountText->SetText(std::to_string(RewardSlots[i].rewardAmount));
    }
    // Waits after the last slot too: five slots at 0.1 s each make the drop button pressable about
    // half a second after the start.
    co_await engine::WaitForSeconds{waitTime};
  }
  if (dropButton != nullptr) dropButton->interactable = true;
  StartCoroutine(MoveCoin());
}

engine::Routine<> GameController::MoveCoin() {
  isDrop = false;
  while (true) {
    if (isDrop) co_return;
    // Looked up again on each step, because the coin may be destroyed during the wait; `x` must
    // not be kept across it either.
    engine::GameObject* coin = coinObject.Get();
    if (coin == nullptr) co_return;
    float& x = coin->Rect().position.x;
    const auto rounded = static_cast<std::int32_t>(std::lround(x));
    // The turn takes a step of its own: the coin stands still on it.
    if (moveDirection == "Left") {
      // "Left" raises x and the other direction lowers it. With a limit of 400, a coin at 390
      // moves to 400, the next step only turns it, and the one after brings it back to 390. The
      // direction is a member, so a new coin goes on in the direction the last one had.
      if (rounded < maxXLimit) x += 10.0f;
      else moveDirection = "Right";
    } else {
      if (rounded > minXLimit) x -= 10.0f;
      else moveDirection = "Left";
    }
    if (coinSpeedTime > 0.0f) {
      co_await engine::WaitForSeconds{coinSpeedTime};
    } else {
      // With `coinSpeedTime` at 0 the coin moves one step of 10 units per frame, so its speed
      // follows the frame rate.
      co_await engine::NextFrame{};
    }
  }
}

void GameController::DropCoin() {
  // The exact price is enough: at a cost of 5, 5 coins buy a drop and leave 0, while 4 are
  // refused. A refusal changes neither the button nor the flag, so the coin keeps sliding.
  if (totalGold < dropCost) {
    context_.Log().Warning("Player does not have enough gold. Here you should open the shop for in app purchase.");
    StartCoroutine(ShowNoCoins());
    return;
  }
  if (dropButton != nullptr) dropButton->interactable = false;
  // Ends MoveCoin at its next step; otherwise the slide would go on writing x while physics moves
  // the coin.
  isDrop = true;
  ClaimDropCost();
  if (engine::GameObject* coin = coinObject.Get()) {
    if (auto* body = coin->GetComponent<engine::RigidBody2D>()) body->SetType(engine::BodyType::kDynamic);
  }
}

engine::Routine<> GameController::ShowNoCoins() {
  if (ErrorText != nullptr) ErrorText->SetText("Not Enough Coins");
  co_await engine::WaitForSeconds{1.0f};
  if (ErrorText != nullptr) ErrorText->SetText("");
}

// Stores the cost at once but starts no sync; a later claim's UpdateDB reads the stored totals and
// so sends it along.
void GameController::ClaimDropCost() {
  totalGold -= dropCost;
  context_.Settings().SetText(keys::CoinTotal, FormatTotal(totalGold));
  if (CMS != nullptr) CMS->UpdateUI();
}

engine::Animator* GameController::CollectedSlotAnimator() const {
  // Checked against the anchors, not the slots, since the two lists may differ in length. Callers
  // skip the animation on null and carry on.
  if (collectedRewardIndex < 0 || static_cast<std::size_t>(collectedRewardIndex) >= rewardSpawnPosition.size()) {
    return nullptr;
  }
  engine::GameObject* anchor = rewardSpawnPosition[static_cast<std::size_t>(collectedRewardIndex)];
  return anchor != nullptr ? anchor->GetComponentInChildren<engine::Animator>() : nullptr;
}

void GameController::RewardResults() {
  if (collectedRewardIndex < 0 || static_cast<std::size_t>(collectedRewardIndex) >= RewardSlots.size()) return;
  const MultiDimensionalArray& slot = RewardSlots[static_cast<std::size_t>(collectedRewardIndex)];
  if (engine::Animator* animator = CollectedSlotAnimator()) animator->SetBool("isRewardFly", true);
  if (rewardIcon != nullptr) rewardIcon->SetImage(slot.icon);
  // Shows the slot's plain amount; an ad bonus is not known yet at this point.
  if (rewardAmount != nullptr) rewardAmount->SetText(std::to_string(slot.rewardAmount));
  if (popupPanel != nullptr) popupPanel->SetActive(true);
}

void GameController::CallRewardedAd() {
  context_.Log().Warning(
      "Here you should call your show rewarded ad function and when rewarded ad completed call DoubleReward() "
      "function as result.");
  // Must be set before ClaimReward, which adds it and then clears it: a slot of 20 pays 21 this
  // way and 20 on a plain claim.
  rewardMultiplier = 1;
  context_.Log().Log("Rewards multiplier setted as " + std::to_string(rewardMultiplier));
  ClaimReward();
}

void GameController::ClaimReward() {
  if (collectedRewardIndex < 0 || static_cast<std::size_t>(collectedRewardIndex) >= RewardSlots.size()) return;
  const MultiDimensionalArray& slot = RewardSlots[static_cast<std::size_t>(collectedRewardIndex)];
  if (engine::Animator* animator = CollectedSlotAnimator()) animator->SetBool("isRewardFly", false);
  if (confetiEffect != nullptr) confetiEffect->SetTexture(slot.confetiIcon);

  // The ad's bonus is added to the amount, not multiplied into it.
  switch (slot.rewardType) {
    case RewardEnum::Money:
      totalMoney += slot.rewardAmount + rewardMultiplier;
      // Stored before UpdateDB starts, because that routine sends what it reads from the settings,
      // not `totalMoney`.
      context_.Settings().SetText(keys::TicketTotal, FormatTotal(totalMoney));
      if (DCM != nullptr) DCM->StartCoroutine(DCM->UpdateDB());
      break;
    case RewardEnum::Gold:
      totalGold += slot.rewardAmount + rewardMultiplier;
      context_.Settings().SetText(keys::CoinTotal, FormatTotal(totalGold));
      if (DCM != nullptr) DCM->StartCoroutine(DCM->UpdateDB());
      break;
    case RewardEnum::None:
      context_.Log().Warning(
          "Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: " +
          std::to_string(collectedRewardIndex));
      break;
  }
  // Cleared here so that the bonus counts for one claim and the next plain one adds 0.
  rewardMultiplier = 0;
  if (confetiEffect != nullptr) confetiEffect->Play();
  ResetGame();
}

void GameController::ResetGame() {
  if (popupPanel != nullptr) popupPanel->SetActive(false);
  isDrop = false;
  // The old coin goes first, since MakeCoin overwrites the only handle to it. MoveCoin comes after
  // MakeCoin because it ends at once when the handle is null.
  if (engine::GameObject* coin = coinObject.Get()) App().Destroy(*coin);
  MakeCoin();
  StartCoroutine(MoveCoin());
  if (dropButton != nullptr) dropButton->interactable = true;
}

}  // namespace brisk::app::wallet
