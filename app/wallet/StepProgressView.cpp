/*
 * Turns the counter's step total into a bar width and two lines of text. Update passes the total
 * through Share, NextLine and CoinsLine only when it differs from the last one drawn.
 */
#include "app/wallet/StepProgressView.h"

#include <algorithm>

#include "app/wallet/CounterManager.h"

namespace brisk::app::wallet {
namespace {

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

float StepProgressView::Share(int steps) {
  // The cast keeps the fraction: 250 of 1,000 steps give 0.25, where integer division would give
  // 0.
  return std::clamp(static_cast<float>(steps) / CounterManager::kMinimumClaim, 0.0f, 1.0f);
}

std::string StepProgressView::NextLine(int steps) {
  steps = std::max(steps, 0);
  if (steps < CounterManager::kMinimumClaim) {
    return Plural(CounterManager::kMinimumClaim - steps, "step", "steps") + " until you can claim";
  }
  // An exact multiple gives a whole coin's steps, not 0: at 200 a coin, 1,000 steps leave 200 and
  // 1,150 leave 50.
  const int toNextCoin = CounterManager::kStepsPerCoin - steps % CounterManager::kStepsPerCoin;
  return Plural(toNextCoin, "step", "steps") + " to the next coin";
}

std::string StepProgressView::CoinsLine(int steps) {
  if (steps < CounterManager::kMinimumClaim) return "Every 200 steps pay 1 coin";
  return "A claim pays " + Plural(CounterManager::CoinsFor(steps), "coin", "coins");
}

void StepProgressView::Start() {
  if (noStepsText != nullptr) noStepsText->SetActive(!deviceCountsSteps);
}

void StepProgressView::Update() {
  const int steps = counter->isstarted ? counter->totalsteps : 0;
  // shownSteps_ starts at -1, so a first count of 0 is still drawn.
  if (steps == shownSteps_) return;
  shownSteps_ = steps;

  if (barFill != nullptr) barFill->Rect().anchorMax.x = Share(steps);
  if (nextText != nullptr) nextText->SetText(NextLine(steps));
  if (coinsText != nullptr) coinsText->SetText(CoinsLine(steps));
}

}  // namespace brisk::app::wallet
