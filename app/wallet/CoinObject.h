#pragma once
// The falling coin of the coin-drop game. It reports the first slot whose trigger area it enters
// to the live GameController and ignores every later one, so one coin pays at most one slot
// however many areas it touches.

#include <string_view>

#include "engine/Collider2D.h"
#include "engine/Component.h"

namespace brisk::app::wallet {

class CoinObject : public engine::Component, public engine::TriggerReceiver2D {
 public:
  // The coin has reached a slot; false when the coin is made.
  bool collisitonDetected = false;

  // The physics world's trigger callback: `collision` is the area entered.
  void OnTriggerEnter2D(engine::Collider2D& collision) override;
  // Marks the coin as arrived and has the game show slot `index` (0 to 4).
  void SetRewardIndex(int index);
};

// The slot index a trigger area's tag stands for ("Slot01" is 0 ... "Slot05" is 4), or -1.
int SlotIndexOfTag(std::string_view tag);

}  // namespace brisk::app::wallet
