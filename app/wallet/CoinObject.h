#pragma once
// The falling coin of the coin-drop game. Once dropped it follows its drop's simulation (the board's
// rules, the same code the server replays the drop with), stepped at the simulation's fixed step
// whatever the frame time, and drawn where the simulation has it. The first slot the coin lands in
// goes to the live GameController; the coin goes on rolling to rest in that slot's bin, and one
// coin pays at most one slot.

#include <optional>

#include "engine/Component.h"
#include "rules/CoinDropSimulation.h"

namespace brisk::app::wallet {

class CoinObject : public engine::Component {
 public:
  // A long frame runs at most this many steps and drops the rest: the fall slows down instead of
  // jumping, and lands where it would have anyway.
  static constexpr int kMaxStepsPerFrame = 8;

  // The coin has reached a slot; false when the coin is made.
  bool collisitonDetected = false;

  // Lets the coin fall as `drop` has it, from the next frame on.
  void Fall(rules::CoinDropSimulation drop);
  // The drop being played, once the coin fell; null before.
  const rules::CoinDropSimulation* Drop() const { return drop_ ? &*drop_ : nullptr; }
  // Marks the coin as arrived and has the game show slot `index` (0 to 4).
  void SetRewardIndex(int index);

 protected:
  void Update() override;

 private:
  void FollowDrop();

  std::optional<rules::CoinDropSimulation> drop_;
  double pendingSeconds_ = 0.0;
};

}  // namespace brisk::app::wallet
