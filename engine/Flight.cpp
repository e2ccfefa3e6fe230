/*
 * Moves, scales and fades an object as a function of elapsed time, then destroys it. Start records
 * the origin and the fade group that Update writes, so Start has to run first.
 */
#include "engine/Flight.h"

#include <algorithm>
#include <utility>

#include "engine/Application.h"
#include "engine/Easing.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"

namespace brisk::engine {
namespace {

constexpr float kStartScale = 1.15f;
constexpr float kEndScale = 0.6f;
// The share of the time spent fading in and, at the end, out.
constexpr float kFadeInShare = 0.12f;
constexpr float kFadeOutShare = 0.2f;

}  // namespace

// A zero or negative duration counts as finished, which avoids dividing by zero.
float Flight::Progress() const { return seconds > 0.0f ? std::min(1.0f, elapsed_ / seconds) : 1.0f; }

void Flight::Start() {
  from_ = Object().Rect().position;
  fade_ = GetComponent<FadeGroup>();
  if (fade_ == nullptr) fade_ = &Object().AddComponent<FadeGroup>();
  fade_->blocksRaycasts = false;
  fade_->alpha = 0.0f;
}

void Flight::Update() {
  elapsed_ += App().GetTime().UnscaledDeltaTime();
  const float progress = Progress();
  // The lower ramp wins: over 0.75 s, fading in ends at 0.09 s and fading out begins at 0.6 s.
  const float fadeIn = std::min(1.0f, progress / kFadeInShare);
  const float fadeOut = std::min(1.0f, (1.0f - progress) / kFadeOutShare);
  fade_->alpha = std::min(fadeIn, fadeOut);
  if (!fadeOnly) {
    const float t = Eased(Easing::kEaseInOut, progress);
    Object().Rect().position = Lerp(from_, to, t);
    const float scale = Lerp(kStartScale, kEndScale, Eased(Easing::kEaseIn, progress));
    Object().Rect().scale = {scale, scale};
  }
  if (progress < 1.0f) return;
  // Emptying the callback before calling it keeps it from running twice.
  if (std::function<void()> done = std::exchange(arrived, nullptr)) done();
  App().Destroy(Object());
}

}  // namespace brisk::engine
