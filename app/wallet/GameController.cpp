/*
 * Runs one coin drop after another as a chain of routines. SpawnRewards fills the slots and starts
 * MoveCoin; DropCoin ends the sliding and starts StartDrop, which hands the server's seed to
 * LetCoinFall. The fallen coin leads to RewardResults, and ClaimReward to SendClaim, PayServerSlot
 * and ResetGame, which starts MoveCoin again. `isDrop` blocks a second drop, `drop_` marks a drop
 * that can be claimed, and `claimView_` fixes what its claim sends. Failed starts return through
 * SlideOn with the same coin.
 */
#include "app/wallet/GameController.h"

#include <charconv>
#include <cmath>

#include "app/core/AppContext.h"
#include "app/core/NotEnoughMessage.h"
#include "app/core/PlayerPreferences.h"
#include "app/core/RewardFlight.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "app/wallet/CoinObject.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "app/wallet/DropCoinAds.h"
#include "app/wallet/DropCoinManager.h"
#include "app/wallet/Reward.h"
#include "engine/Animator.h"
#include "engine/Appearance.h"
#include "engine/Application.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "rules/CoinDropSimulation.h"

namespace brisk::app::wallet {
namespace {

using Outcome = CoinDropAnswer::Outcome;

constexpr std::string_view kNotEnoughCoinsMessage = "Not Enough Coins";
// How long an error line stands before it is cleared, in seconds.
constexpr float kErrorSeconds = 1.5f;
// How long the popup shows the server's slot when it differs from the one the phone saw.
constexpr float kServerSlotSeconds = 1.0f;

// Takes the text only when the whole of it is one number that fits: "12" gives 12, while "", "12a"
// and an overflowing value give nullopt. For an unsigned Number "-1" is refused as well.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

engine::ComponentHandle<GameController> GameController::_ins;

void GameController::Awake() {
  if (ins() == nullptr) _ins = engine::ComponentHandle<GameController>(*this);
  if (dropCostText != nullptr) dropCostText->SetText(std::to_string(dropCost));
  MakeCoin();
  GetPlayerProgress();
}

void GameController::Start() { StartCoroutine(SpawnRewards()); }

// Clears the handle only for the controller it names, so destroying a second controller leaves the
// first reachable through ins().
void GameController::OnDestroy() {
  if (_ins.Get() == this) _ins = {};
}

void GameController::MakeCoin() {
  engine::GameObject& coin = App().Instantiate(coinObjectPrefab, coinContainer);
  coin.Rect().rotation = coinContainer != nullptr ? coinContainer->Rect().rotation : 0.0f;
  coin.Rect().position = coinStartPosition;
  coinObject = coin.Handle();
}

// Mind the names: totalMoney holds the tickets and totalGold the coins, and drops are paid from
// totalGold. With the default cost of 5, a total of 4 dims the button and 5 does not.
void GameController::GetPlayerProgress() {
  totalMoney = ParseTotal(context_.Settings().GetText(keys::TicketTotal));
  totalGold = ParseTotal(context_.Settings().GetText(keys::CoinTotal));
  // Dimmed while a drop would be refused, but still pressable: pressing it says why.
  if (dropButton != nullptr) dropButton->normalColour = totalGold < dropCost ? theme::kPrimaryDisabled : theme::kPrimary;
}

void GameController::TakeServerTotals() {
  GetPlayerProgress();
  if (CMS != nullptr) CMS->UpdateUI();
}

// Fills one slot per `waitTime`, stopping at the shorter of the two lists. The drop button is
// enabled and the sliding begins after the last slot, so no coin can be dropped onto a half-built
// row.
engine::Routine<> GameController::SpawnRewards() {
  for (std::size_t i = 0; i < RewardSlots.size() && i < rewardSpawnPosition.size(); ++i) {
    engine::GameObject& visual = App().Instantiate(RewardSlots[i].rewardPrefab, rewardSpawnPosition[i]);
    visual.Rect().position = {0.0f, 0.0f};
    auto* reward = visual.GetComponentInChildren<Reward>();
    if (reward != nullptr && reward->rewardAmountText != nullptr) {
      reward->rewardAmountText->SetText(std::to_string(RewardSlots[i].rewardAmount));
    }
    co_await engine::WaitForSeconds{waitTime};
  }
  if (dropButton != nullptr) dropButton->interactable = true;
  StartCoroutine(MoveCoin());
}

// Moves the coin 10 units a step between the limits. "Left" is the direction in which x grows.
// With the default limit of 400, a coin at 390 steps to 400, spends the next step changing to
// "Right", and is back at 390 on the one after.
engine::Routine<> GameController::MoveCoin() {
  isDrop = false;
  while (true) {
    // Checked on waking from each wait, before x is touched, so the coin stays where DropCoin read
    // it. The coin is looked up afresh for the same reason: it may have been destroyed during the
    // wait.
    if (isDrop) co_return;
    engine::GameObject* coin = coinObject.Get();
    if (coin == nullptr) co_return;
    float& x = coin->Rect().position.x;
    const auto rounded = static_cast<std::int32_t>(std::lround(x));
    // The turn takes a step of its own: the coin stands still on it.
    if (moveDirection == "Left") {
      if (rounded < maxXLimit) x += 10.0f;
      else moveDirection = "Right";
    } else {
      if (rounded > minXLimit) x -= 10.0f;
      else moveDirection = "Left";
    }
    if (coinSpeedTime > 0.0f) {
      co_await engine::WaitForSeconds{coinSpeedTime};
    } else {
      co_await engine::NextFrame{};
    }
  }
}

void GameController::DropCoin() {
  if (isDrop) return;
  // Spares a request that would be refused by the totals known here. The server still decides, and
  // StartDrop handles its own refusal for too few coins.
  if (totalGold < dropCost) {
    context_.Log().Warning("Player does not have enough gold. Here you should open the shop for in app purchase.");
    SayNoCoins();
    return;
  }
  engine::GameObject* coin = coinObject.Get();
  // Tested before the button is disabled and `isDrop` is set; leaving later would strand the game
  // with neither a sliding coin nor a pressable button.
  if (coin == nullptr || DCM == nullptr) return;
  if (ErrorText != nullptr) ErrorText->SetText("");
  widgets::SetShown(earnCoinsButton, false);
  if (dropButton != nullptr) dropButton->interactable = false;
  isDrop = true;
  // The position is rounded once, here. The same whole number goes into the phone's simulation and
  // into the claim the server replays, so both start from one x.
  StartCoroutine(StartDrop(static_cast<std::int32_t>(std::lround(coin->Rect().position.x))));
}

// The cost is the server's to charge: the coin falls only once it has.
engine::Routine<> GameController::StartDrop(std::int32_t releaseX) {
  const CoinDropAnswer answer = co_await DCM->StartCoinDrop();
  // Runs before the outcomes are told apart because a refusal can carry totals too, and SayNoCoins
  // below quotes totalGold.
  TakeServerTotals();
  switch (answer.outcome) {
    case Outcome::SessionRefused:
      co_await EndRefusedSession(context_, ErrorText);
      co_return;
    case Outcome::Lost:
      Say(ErrorText, answer.message, kErrorSeconds);
      SlideOn();
      co_return;
    case Outcome::Refused:
      if (answer.reply.text == protocol::replies::kNotEnoughCoins) {
        SayNoCoins();
      } else {
        Say(ErrorText, answer.message, kErrorSeconds);
      }
      SlideOn();
      co_return;
    case Outcome::Done:
      break;
  }
  const std::optional<int> version = ParseNumber<int>(answer.reply.Get(protocol::tags::kBoardVersion));
  const std::optional<std::uint32_t> seed = ParseNumber<std::uint32_t>(answer.reply.Get(protocol::tags::kSeed));
  const std::string id = answer.reply.Get(protocol::tags::kDropID);
  // All of these are needed: the board and seed to simulate the fall, the id to claim it. A
  // missing or unreadable tag ends here as nullopt or an empty id.
  if (!version || !seed || id.empty() || rules::FindCoinDropBoard(*version) == nullptr) {
    // A drop this phone cannot play: the server settles it with the next start.
    context_.Log().Warning("The server started a coin drop this board cannot play: " + answer.reply.tags);
    Say(ErrorText, std::string(kGeneralMessage), kErrorSeconds);
    SlideOn();
    co_return;
  }
  LetCoinFall({id, *version, *seed, releaseX});
}

void GameController::LetCoinFall(const ServerDrop& drop) {
  std::optional<rules::CoinDropSimulation> fall =
      rules::CoinDropSimulation::Start(drop.boardVersion, drop.seed, drop.releaseX);
  auto* coin = coinObject.Get() != nullptr ? coinObject.Get()->GetComponent<CoinObject>() : nullptr;
  if (!fall || coin == nullptr) {
    context_.Log().Warning("The coin cannot fall from " + std::to_string(drop.releaseX));
    SlideOn();
    return;
  }
  // Set only once the fall is certain to begin. Until then ClaimReward and CallRewardedAd find no
  // drop and do nothing but return or log.
  drop_ = drop;
  coin->Fall(std::move(*fall));
}

// Back to sliding with the same coin, the drop button pressable again.
void GameController::SlideOn() {
  if (dropButton != nullptr) dropButton->interactable = true;
  StartCoroutine(MoveCoin());
}

void GameController::SayNoCoins() {
  // It stands until the player drops again: a second's flash was easy to miss.
  message_.Stop();
  widgets::ShowStatus(ErrorText, NotEnoughMessage(kNotEnoughCoinsMessage, dropCost, totalGold));
  widgets::SetShown(earnCoinsButton, true);
}

// Stopping the earlier message matters because its routine would still clear the label. A second
// line shown 1 second after a 1.5-second one would otherwise vanish after half a second.
void GameController::Say(engine::Label* label, std::string text, float seconds) {
  message_.Stop();
  message_ = StartCoroutine(ShowMessage(label, std::move(text), seconds));
}

engine::Routine<> GameController::ShowMessage(engine::Label* label, std::string text, float seconds) {
  if (label == nullptr) co_return;
  label->SetText(std::move(text));
  co_await engine::WaitForSeconds{seconds};
  label->SetText("");
}

// Follows collectedRewardIndex, so the result changes with it. Callers test for null, which also
// covers an index without an anchor.
engine::Animator* GameController::CollectedSlotAnimator() const {
  if (collectedRewardIndex < 0 || static_cast<std::size_t>(collectedRewardIndex) >= rewardSpawnPosition.size()) {
    return nullptr;
  }
  engine::GameObject* anchor = rewardSpawnPosition[static_cast<std::size_t>(collectedRewardIndex)];
  return anchor != nullptr ? anchor->GetComponentInChildren<engine::Animator>() : nullptr;
}

// Called again by PayServerSlot to redraw the popup for the server's slot. An index outside
// RewardSlots leaves the popup as it is, and a slot of type None opens it without the win sound.
void GameController::RewardResults() {
  if (collectedRewardIndex < 0 || static_cast<std::size_t>(collectedRewardIndex) >= RewardSlots.size()) return;
  const MultiDimensionalArray& slot = RewardSlots[static_cast<std::size_t>(collectedRewardIndex)];
  if (engine::Animator* animator = CollectedSlotAnimator()) animator->SetBool("isRewardFly", true);
  if (rewardIcon != nullptr) rewardIcon->SetImage(slot.icon);
  if (rewardAmount != nullptr) rewardAmount->SetText(RewardText(slot.rewardType, slot.rewardAmount));
  SetPopupShown(true);
  if (slot.rewardType != RewardEnum::None) PlaySound(engine::SoundEffect::kWin);
}

// A panel with an Appearance is animated in and out; one without is simply switched on or off.
void GameController::SetPopupShown(bool shown) {
  if (popupPanel == nullptr) return;
  auto* appearance = popupPanel->GetComponent<engine::Appearance>();
  if (appearance == nullptr) {
    popupPanel->SetActive(shown);
  } else if (shown) {
    appearance->Show();
  } else {
    appearance->Hide();
  }
}

void GameController::PlaySound(engine::SoundEffect effect) { app::PlaySound(context_, effect); }

// Amounts come from the reply's paid tags, not from the slot, so the flight matches what the
// server paid, the ad's bonus included.
void GameController::FlyPaidReward(const protocol::MoneyReply& reply) {
  const engine::RectF from = rewardAmount != nullptr ? rewardAmount->Object().WorldRect() : engine::RectF{};
  FlyReward(context_, from, ParseTotal(reply.Get(protocol::tags::kPaidCoins)), RewardUnit::kCoins);
  FlyReward(context_, from, ParseTotal(reply.Get(protocol::tags::kPaidTickets)), RewardUnit::kTickets);
}

void GameController::CallRewardedAd(std::string watchedView) {
  if (claimView_ || !drop_) {
    context_.Log().Warning("The coin drop's reward was claimed already; the watched ad pays nothing more");
    return;
  }
  context_.Log().Warning(
      "Here you should call your show rewarded ad function and when rewarded ad completed call DoubleReward() "
      "function as result.");
  rewardMultiplier = 1;
  context_.Log().Log("Rewards multiplier setted as " + std::to_string(rewardMultiplier));
  // Has to be set before ClaimReward, which fixes an empty view when it finds none and would send
  // the claim without the bonus.
  claimView_ = std::move(watchedView);
  ClaimReward();
}

void GameController::ClaimReward() {
  if (claiming_ || !drop_) return;
  if (collectedRewardIndex < 0 || static_cast<std::size_t>(collectedRewardIndex) >= RewardSlots.size()) return;
  // A slot without a reward type ends the round on the phone: the game resets and no claim is
  // sent.
  if (RewardSlots[static_cast<std::size_t>(collectedRewardIndex)].rewardType == RewardEnum::None) {
    context_.Log().Warning(
        "Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: " +
        std::to_string(collectedRewardIndex));
    rewardMultiplier = 0;
    if (confetiEffect != nullptr) confetiEffect->Play();
    ResetGame();
    return;
  }
  // The first send fixes the claim: the ad's bonus can no longer be added to it, and a press after
  // a lost answer repeats it exactly.
  if (!claimView_) claimView_ = std::string();
  if (adOffer != nullptr) adOffer->OfferBonus(false);
  StartCoroutine(SendClaim());
}

// Sends the claim and acts on the answer. After a lost one `drop_` and `claimView_` are kept and
// the button is enabled again, so the next press passes the same id, position and view.
engine::Routine<> GameController::SendClaim() {
  claiming_ = true;
  if (claimButton != nullptr) claimButton->interactable = false;
  if (claimErrorText != nullptr) claimErrorText->SetText("");
  const CoinDropAnswer answer = co_await DCM->ClaimCoinDrop(drop_->id, drop_->releaseX, *claimView_);
  claiming_ = false;
  TakeServerTotals();
  // A definite answer ends the drop: nothing can claim it again.
  if (answer.outcome != Outcome::Lost) drop_.reset();
  switch (answer.outcome) {
    case Outcome::SessionRefused:
      co_await EndRefusedSession(context_, claimErrorText);
      co_return;
    case Outcome::Lost:
      if (claimErrorText != nullptr) claimErrorText->SetText(answer.message);
      if (claimButton != nullptr) claimButton->interactable = true;
      co_return;
    case Outcome::Refused:
      // Nothing was paid, and this drop cannot be claimed again.
      if (claimErrorText != nullptr) claimErrorText->SetText(answer.message);
      // ResetGame closes the popup and clears its error line, so the wait gives the player time to
      // read the refusal.
      co_await engine::WaitForSeconds{kErrorSeconds};
      rewardMultiplier = 0;
      ResetGame();
      co_return;
    case Outcome::Done:
      break;
  }
  const std::optional<int> serverSlot = ParseNumber<int>(answer.reply.Get(protocol::tags::kSlot));
  // Without a readable slot in the reply, the slot the phone saw stands. If the phone saw 3, a
  // reply of "2" moves the popup to 2, and a reply with no number keeps 3.
  co_await PayServerSlot(serverSlot.value_or(collectedRewardIndex));
  PlaySound(engine::SoundEffect::kClaim);
  FlyPaidReward(answer.reply);
}

// The server's replay decides: where it reached another slot than the phone showed, the popup shows
// the server's for a moment before the confetti.
engine::Routine<> GameController::PayServerSlot(int serverSlot) {
  const bool known = serverSlot >= 0 && static_cast<std::size_t>(serverSlot) < RewardSlots.size();
  if (known && serverSlot != collectedRewardIndex) {
    context_.Log().Warning("The server's replay reached slot " + std::to_string(serverSlot) + ", not " +
                           std::to_string(collectedRewardIndex));
    // The old slot's visual is lowered before the index changes, since CollectedSlotAnimator would
    // find the new slot's afterwards.
    if (engine::Animator* animator = CollectedSlotAnimator()) animator->SetBool("isRewardFly", false);
    collectedRewardIndex = serverSlot;
    RewardResults();
    co_await engine::WaitForSeconds{kServerSlotSeconds};
  }
  if (engine::Animator* animator = CollectedSlotAnimator()) animator->SetBool("isRewardFly", false);
  if (known && confetiEffect != nullptr) {
    confetiEffect->SetTexture(RewardSlots[static_cast<std::size_t>(collectedRewardIndex)].confetiIcon);
  }
  rewardMultiplier = 0;
  if (confetiEffect != nullptr) confetiEffect->Play();
  ResetGame();
}

// Ends the round for both paid and unpaid drops. The drop and its fixed view are cleared together
// so that the next claim starts without the old view. The new coin has to exist before MoveCoin
// starts, because that routine ends at once when it finds no coin.
void GameController::ResetGame() {
  SetPopupShown(false);
  if (claimErrorText != nullptr) claimErrorText->SetText("");
  if (claimButton != nullptr) claimButton->interactable = true;
  if (adOffer != nullptr) adOffer->OfferBonus(true);
  drop_.reset();
  claimView_.reset();
  isDrop = false;
  if (engine::GameObject* coin = coinObject.Get()) App().Destroy(*coin);
  MakeCoin();
  StartCoroutine(MoveCoin());
  if (dropButton != nullptr) dropButton->interactable = true;
}

}  // namespace brisk::app::wallet
