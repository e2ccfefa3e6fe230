#pragma once
// The templates the coin-drop game makes objects from: the coin, and a slot's visual.

#include "app/wallet/RewardSlot.h"
#include "engine/Template.h"
#include "rules/CoinDropBoard.h"

namespace brisk::app::wallet {

// The coin: a gold disc the size of `board`'s coin with a CoinObject, which moves it as its drop's
// simulation has it once it falls. Placed by its centre from the top-centre of its container.
engine::Template MakeCoinTemplate(const rules::CoinDropBoard& board);

// A slot's visual: a rounded chip with the reward's icon and a Reward label for the amount, and an
// Animator that pops it in and lifts it into its bin while "isRewardFly" holds. `kind` picks the
// icon and colours (None shows a dash).
engine::Template MakeRewardTemplate(RewardEnum kind);

}  // namespace brisk::app::wallet
