/*
 * Walks the live game's reward slots in order, lighting panel elements by the kind a slot pays and
 * darkening them by the position of a slot that pays nothing.
 */
#include "app/wallet/UIProfileController.h"

#include "app/wallet/GameController.h"

namespace brisk::app::wallet {

void UIProfileController::SetActiveElements() {
  const GameController* game = GameController::ins();
  // Without a live game the panel keeps the state it already has.
  if (game == nullptr) return;
  for (std::size_t i = 0; i < game->RewardSlots.size(); ++i) {
    const RewardEnum type = game->RewardSlots[i].rewardType;
    if (type != RewardEnum::None) {
      FindThatElement(type);
    } else if (i < UIProfileElements.size() && UIProfileElements[i].UIElement != nullptr) {
      UIProfileElements[i].UIElement->SetActive(false);
    }
  }
}

void UIProfileController::FindThatElement(RewardEnum type) {
  for (const MultiDimensional& element : UIProfileElements) {
    if (element.rewardType == type && element.UIElement != nullptr) element.UIElement->SetActive(true);
  }
}

}  // namespace brisk::app::wallet
