#pragma once
// The step screen's progress, drawn from the counter's live count each frame. Until a claim is
// possible the bar fills from 0 to the minimum claim (1,000 steps) and a line says how many steps
// are left; from then on the bar stays full, the line says how far the next coin is, and the band
// below says what a claim pays now, by the same rules the server pays by.
// On a device that counts no steps a line says so.

#include <string>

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

  // The bar's share for `steps`: the way to the minimum claim, full from there on.
  static float Share(int steps);
  // The line under the bar for `steps`.
  static std::string NextLine(int steps);
  // What a claim of `steps` pays, or how steps pay before a claim is possible.
  static std::string CoinsLine(int steps);

 protected:
  void Start() override;
  void Update() override;

 private:
  int shownSteps_ = -1;
};

}  // namespace brisk::app::wallet
