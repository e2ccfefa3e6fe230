/*
 * Supplies the builders behind the game's coin and slot-visual templates. Each Make function
 * returns a name and a lambda that fills in the object it is given, so nothing is built until a
 * template is used. The lambdas capture plain values, the diameter or the reward kind, and
 * therefore don't depend on the board outliving the call.
 */
#include "app/wallet/CoinDropTemplates.h"

#include "app/core/Icons.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/CoinObject.h"
#include "app/wallet/Reward.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr engine::Colour kTicketChip{46, 70, 128, 255};
constexpr engine::Colour kCoinChip{78, 60, 28, 255};

void BuildCoin(GameObject& coin, float diameter) {
  coin.Rect().Place(anchors::kTop, anchors::kCentre, {0.0f, 0.0f}, {diameter, diameter});
  widgets::AddCoinIcon(coin, "CoinFace");
  coin.AddComponent<CoinObject>();
}

void AddFlyAnimator(GameObject& visual) {
  auto& animator = visual.AddComponent<engine::Animator>();
  // The object starts at a fifth of its size while Idle's pose is full size, so entering Idle over
  // 0.25 s is what makes the chip pop in.
  visual.Rect().SetScale(0.2f);
  animator.AddState({.name = "Idle",
                     .pose = {.position = Vec2{0.0f, 0.0f}, .scale = Vec2{1.0f, 1.0f}},
                     .duration = 0.25f,
                     .easing = engine::Easing::kEaseOut});
  animator.AddState({.name = "RewardFly",
                     .pose = {.position = Vec2{0.0f, -40.0f}, .scale = Vec2{1.3f, 1.3f}},
                     .duration = 0.45f,
                     .easing = engine::Easing::kEaseInOut});
  // One flag drives both directions: setting it lifts the chip by 40 and enlarges it to 1.3, and
  // clearing it brings the chip back to rest.
  animator.AddTransition({.from = "Idle", .to = "RewardFly", .parameter = "isRewardFly", .value = true});
  animator.AddTransition({.from = "RewardFly", .to = "Idle", .parameter = "isRewardFly", .value = false});
}

void BuildReward(GameObject& visual, RewardEnum kind) {
  const bool coins = kind == RewardEnum::Gold;
  engine::Panel& chip = widgets::AddShape(visual, "Chip", coins ? kCoinChip : kTicketChip, 44.0f);
  chip.outlineColour = kind == RewardEnum::None ? theme::kMutedText : theme::kGold;
  chip.outlineWidth = 5.0f;
  if (kind == RewardEnum::Gold) {
    widgets::AddCoinIcon(chip.Object()).Rect().Place(anchors::kLeft, {16.0f, 0.0f}, {54.0f, 54.0f});
  } else if (kind == RewardEnum::Money) {
    widgets::AddTicketIcon(chip.Object(), kTicketChip).Rect().Place(anchors::kLeft, {14.0f, 0.0f}, {64.0f, 46.0f});
  }
  engine::Label& amount = widgets::AddText(chip.Object(), "RewardAmountText", "", theme::kButtonTextSize, theme::kText);
  amount.SetBold(true);
  amount.wrap = false;
  amount.align = engine::TextAlign::kCentre;
  amount.verticalAlign = engine::VerticalAlign::kMiddle;
  // Beside an icon the text is centred in what remains after insets of 74 and 14. None has no
  // icon, so its label spans the whole chip.
  const float besideIcon = kind == RewardEnum::None ? 0.0f : 74.0f;
  amount.Rect().Stretch(besideIcon, 0.0f, kind == RewardEnum::None ? 0.0f : 14.0f, 0.0f);
  visual.AddComponent<Reward>().rewardAmountText = &amount;
  AddFlyAnimator(visual);
}

}  // namespace

engine::Template MakeCoinTemplate(const rules::CoinDropBoard& board) {
  const float diameter = board.coinRadius * 2.0f;
  return {"CoinObject", [diameter](GameObject& coin) { BuildCoin(coin, diameter); }};
}

engine::Template MakeRewardTemplate(RewardEnum kind) {
  return {"Reward", [kind](GameObject& visual) { BuildReward(visual, kind); }};
}

}  // namespace brisk::app::wallet
