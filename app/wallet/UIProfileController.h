#pragma once
// The coin-drop screen's prize panel: one element per kind of reward. At set-up it shows the
// element of every kind some slot of the live game pays, and hides the element at the index of a
// slot that pays nothing.

#include <vector>

#include "app/wallet/RewardSlot.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

class UIProfileController : public engine::Component {
 public:
  struct MultiDimensional {
    RewardEnum rewardType = RewardEnum::None;
    engine::GameObject* UIElement = nullptr;  // non-owning
  };

  // Wired by the screen.
  std::vector<MultiDimensional> UIProfileElements;

  // Walks the live game's slots by index and shows or hides the elements as described above.
  void SetActiveElements();
  // Shows every element of kind `type`.
  void FindThatElement(RewardEnum type);

 protected:
  void Start() override { SetActiveElements(); }
};

}  // namespace brisk::app::wallet
