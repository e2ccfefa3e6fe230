/*
 * Compares the counter's steps with the last number drawn on each frame, and rewrites the bar and
 * both texts only when it differs.
 */
#include "app/wallet/StepProgressView.h"

#include <string>

#include "app/wallet/CounterManager.h"

namespace brisk::app::wallet {
namespace {

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// With a minimum claim of 1000, 2350 steps give 0.35, and exactly 2000 give 0, so the bar empties
// at each full thousand.
float StepProgressView::Share(int steps) {
  if (steps <= 0) return 0.0f;
  return static_cast<float>(steps % CounterManager::kMinimumClaim) / CounterManager::kMinimumClaim;
}

void StepProgressView::Start() {
  if (noStepsText != nullptr) noStepsText->SetActive(!deviceCountsSteps);
}

void StepProgressView::Update() {
  const int steps = counter->isstarted ? counter->totalsteps : 0;
  // The shown count starts at -1, so the first frame draws even when there are 0 steps.
  if (steps == shownSteps_) return;
  shownSteps_ = steps;

  if (barFill != nullptr) {
    engine::RectTransform& fill = barFill->Rect();
    fill.anchorMax.x = Share(steps);
  }
  // 2350 steps aim at (2 + 1) * 1000 = 3000 with 650 to go; exactly 1000 already aim at 2000.
  const int nextThousand = (steps / CounterManager::kMinimumClaim + 1) * CounterManager::kMinimumClaim;
  if (nextText != nullptr) {
    nextText->SetText(steps < CounterManager::kMinimumClaim
                          ? Plural(CounterManager::kMinimumClaim - steps, "step", "steps") + " until you can claim"
                          : Plural(nextThousand - steps, "step", "steps") + " to " + std::to_string(nextThousand));
  }
  if (coinsText != nullptr) {
    coinsText->SetText(steps < CounterManager::kMinimumClaim
                           ? "Every 200 steps pay 1 coin"
                           : "A claim now pays " + Plural(CounterManager::CoinsFor(steps), "coin", "coins"));
  }
}

}  // namespace brisk::app::wallet
