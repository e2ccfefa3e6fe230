#pragma once
// The label of a reward slot's visual: the slot's amount, filled in when the slots appear.

#include "engine/Component.h"
#include "engine/Label.h"

namespace brisk::app::wallet {

class Reward : public engine::Component {
 public:
  // Wired by the slot's template. Non-owning.
  engine::Label* rewardAmountText = nullptr;
};

}  // namespace brisk::app::wallet
