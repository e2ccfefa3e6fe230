#pragma once
// The step screen's progress, drawn from the counter's live count each frame: a bar filling
// toward the next 1000 steps with a line saying how far it is, the coins a claim would pay now,
// and on a device that counts no steps a line that says so.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"

namespace brisk::app::wallet {

class CounterManager;

class StepProgressView : public engine::Component {
 public:
  // Wired by the screen; non-owning, any may be null but `counter`.
  CounterManager* counter = nullptr;
  engine::GameObject* barFill = nullptr;  // grows from the left edge of its parent, the track
  engine::Label* nextText = nullptr;
  engine::Label* coinsText = nullptr;
  engine::GameObject* noStepsText = nullptr;
  bool deviceCountsSteps = true;

  // The bar's share for `steps`: the way from the last full 1000 to the next.
  static float Share(int steps);

 protected:
  void Start() override;
  void Update() override;

 private:
  int shownSteps_ = -1;
};

}  // namespace brisk::app::wallet
