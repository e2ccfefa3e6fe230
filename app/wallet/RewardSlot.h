#pragma once
// One reward slot of the coin-drop game as the screen sets it: what it pays and how it looks.

#include <cstdint>

#include "engine/Template.h"
#include "platform/Image.h"
#include "rules/CoinDropBoard.h"

namespace brisk::app::wallet {

// The kind of a slot's reward: nothing, coins or tickets, as the board's rules have it.
using RewardEnum = rules::RewardKind;

struct MultiDimensionalArray {
  RewardEnum rewardType = RewardEnum::None;
  // The slot's visual: carries a Reward and an Animator with the boolean "isRewardFly".
  engine::Template rewardPrefab;
  platform::ImagePtr icon;         // shown in the reward popup
  platform::ImagePtr confetiIcon;  // the confetti's texture when the reward is claimed
  std::int32_t rewardAmount = 0;   // coins or tickets paid
};

}  // namespace brisk::app::wallet
