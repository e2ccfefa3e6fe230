#pragma once
// One reward slot of the coin-drop game as the screen sets it: what it pays and how it looks.

#include <cstdint>
#include <string>

#include "engine/Template.h"
#include "platform/Image.h"
#include "rules/CoinDropBoard.h"

namespace brisk::app::wallet {

// The kind of a slot's reward: nothing, coins or tickets, as the board's rules have it.
using RewardEnum = rules::RewardKind;

// What a slot pays, as the reward popup says it under "You won!": "2 coins", "1 ticket".
inline std::string RewardText(RewardEnum kind, std::int32_t amount) {
  if (kind == RewardEnum::None || amount <= 0) return "No prize this time";
  const bool one = amount == 1;
  const char* unit = kind == RewardEnum::Money ? (one ? " ticket" : " tickets") : (one ? " coin" : " coins");
  return std::to_string(amount) + unit;
}

struct MultiDimensionalArray {
  RewardEnum rewardType = RewardEnum::None;
  // The slot's visual: carries a Reward and an Animator with the boolean "isRewardFly".
  engine::Template rewardPrefab;
  platform::ImagePtr icon;         // shown in the reward popup
  platform::ImagePtr confetiIcon;  // the confetti's texture when the reward is claimed
  std::int32_t rewardAmount = 0;   // coins or tickets paid
};

}  // namespace brisk::app::wallet
