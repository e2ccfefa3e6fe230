/*
 * Turns the first slot area the coin enters into an index and passes it to the live game.
 */
#include "app/wallet/CoinObject.h"

#include <array>

#include "app/wallet/GameController.h"

namespace brisk::app::wallet {

int SlotIndexOfTag(std::string_view tag) {
  static constexpr std::array<std::string_view, 5> kSlotTags{"Slot01", "Slot02", "Slot03", "Slot04", "Slot05"};
  for (std::size_t i = 0; i < kSlotTags.size(); ++i) {
    if (tag == kSlotTags[i]) return static_cast<int>(i);
  }
  return -1;
}

void CoinObject::OnTriggerEnter2D(engine::Collider2D& collision) {
  if (collisitonDetected) return;
  // Areas with other tags give -1 and leave the coin free to reach a slot later.
  const int index = SlotIndexOfTag(collision.tag);
  if (index >= 0) SetRewardIndex(index);
}

void CoinObject::SetRewardIndex(int index) {
  // Set before the controller lookup, so the coin counts as arrived even without a live game.
  collisitonDetected = true;
  GameController* game = GameController::ins();
  if (game == nullptr) return;
  game->SetCollectedRewardIndex(index);
  game->RewardResults();
}

}  // namespace brisk::app::wallet
