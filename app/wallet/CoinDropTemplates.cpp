/*
 * Builds the coin and the slot visuals, which differ by reward kind. The two Make functions pair a
 * template name with a builder, and the builder furnishes the object it is handed. The coin gets
 * its look and its physics but no motion of its own. A slot visual is a chip with an optional icon
 * and an empty label, plus an Animator driven by one boolean, so game code only has to set that
 * flag.
 */
#include "app/wallet/CoinDropTemplates.h"

#include "app/core/Icons.h"
#include "app/core/Theme.h"
#include "app/core/Widgets.h"
#include "app/wallet/CoinDropBoard.h"
#include "app/wallet/CoinObject.h"
#include "app/wallet/Reward.h"
#include "engine/Animator.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/RigidBody2D.h"

namespace brisk::app::wallet {
namespace {

using engine::GameObject;
using engine::Vec2;
namespace anchors = engine::anchors;

constexpr engine::Colour kTicketChip{46, 70, 128, 255};
constexpr engine::Colour kCoinChip{78, 60, 28, 255};

void BuildCoin(GameObject& coin) {
  coin.Rect().Place(anchors::kTop, anchors::kCentre, {0.0f, 0.0f}, {board::kCoinDiameter, board::kCoinDiameter});
  widgets::AddCoinIcon(coin, "CoinFace");
  coin.AddComponent<CoinObject>();
  auto& circle = coin.AddComponent<engine::CircleCollider2D>();
  circle.restitution = 0.3f;
  circle.friction = 0.1f;
  // Gravity leaves a kinematic body alone, so the coin stays where it is put until its body type
  // is changed.
  auto& body = coin.AddComponent<engine::RigidBody2D>(engine::BodyType::kKinematic);
  // A coin that does not turn keeps its face readable and rolls off pegs instead of sticking.
  body.fixedRotation = true;
}

void AddFlyAnimator(GameObject& visual) {
  auto& animator = visual.AddComponent<engine::Animator>();
  // Starting at a fifth of full size gives Idle something to ease from: growing to scale 1 over
  // 0.25 seconds is the pop-in.
  visual.Rect().SetScale(0.2f);
  animator.AddState({.name = "Idle",
                     .pose = {.position = Vec2{0.0f, 0.0f}, .scale = Vec2{1.0f, 1.0f}},
                     .duration = 0.25f,
                     .easing = engine::Easing::kEaseOut});
  animator.AddState({.name = "RewardFly",
                     .pose = {.position = Vec2{0.0f, -40.0f}, .scale = Vec2{1.3f, 1.3f}},
                     .duration = 0.45f,
                     .easing = engine::Easing::kEaseInOut});
  // One flag drives both directions. Without the second transition a visual would stay raised and
  // enlarged after the flag is cleared.
  animator.AddTransition({.from = "Idle", .to = "RewardFly", .parameter = "isRewardFly", .value = true});
  animator.AddTransition({.from = "RewardFly", .to = "Idle", .parameter = "isRewardFly", .value = false});
}

void BuildReward(GameObject& visual, RewardEnum kind) {
  // False for None as well as Money, so an empty slot shares the ticket chip's fill and is told
  // apart by its muted outline and missing icon.
  const bool coins = kind == RewardEnum::Gold;
  engine::Panel& chip = widgets::AddShape(visual, "Chip", coins ? kCoinChip : kTicketChip, 44.0f);
  chip.outlineColour = kind == RewardEnum::None ? theme::kMutedText : theme::kGold;
  chip.outlineWidth = 5.0f;
  if (kind == RewardEnum::Gold) {
    widgets::AddCoinIcon(chip.Object()).Rect().Place(anchors::kLeft, {16.0f, 0.0f}, {54.0f, 54.0f});
  } else if (kind == RewardEnum::Money) {
    widgets::AddTicketIcon(chip.Object(), kTicketChip).Rect().Place(anchors::kLeft, {14.0f, 0.0f}, {64.0f, 46.0f});
  }
  engine::Label& amount = widgets::AddText(chip.Object(), "RewardAmountText", "", 50.0f, theme::kText);
  amount.SetBold(true);
  amount.wrap = false;
  amount.align = engine::TextAlign::kCentre;
  amount.verticalAlign = engine::VerticalAlign::kMiddle;
  // Leaves 74 units on the left for the icon and 14 on the right. None has no icon, so its text is
  // centred over the chip's full width.
  const float besideIcon = kind == RewardEnum::None ? 0.0f : 74.0f;
  amount.Rect().Stretch(besideIcon, 0.0f, kind == RewardEnum::None ? 0.0f : 14.0f, 0.0f);
  // The label starts empty; Reward holds a plain pointer to it, so the text can be set without
  // searching the chip.
  visual.AddComponent<Reward>().rewardAmountText = &amount;
  AddFlyAnimator(visual);
}

}  // namespace

engine::Template MakeCoinTemplate() { return {"CoinObject", BuildCoin}; }

// The kind is captured by value because the builder can run long after this call has returned.
engine::Template MakeRewardTemplate(RewardEnum kind) {
  return {"Reward", [kind](GameObject& visual) { BuildReward(visual, kind); }};
}

}  // namespace brisk::app::wallet
