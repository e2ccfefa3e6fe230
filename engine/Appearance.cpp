/*
 * Tweens an object between its rest pose, recorded once, and an away pose derived from it. Show
 * and Hide choose the phase and the starting pose, Update advances the tween, and Finish ends an
 * exit.
 */
#include "engine/Appearance.h"

#include <utility>

#include "engine/Application.h"
#include "engine/Easing.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"

namespace brisk::engine {
namespace {

constexpr float kPoppedScale = 0.88f;

}  // namespace

void Appearance::TakeRestPose() {
  // Later calls must not record again: the object may be in mid-tween, and that pose would become
  // its resting place.
  if (hasRestPose_) return;
  hasRestPose_ = true;
  fade_ = GetComponent<FadeGroup>();
  if (fade_ == nullptr) fade_ = &Object().AddComponent<FadeGroup>();
  rest_ = Now();
}

RectTransform& Appearance::MovingRect() { return moving != nullptr ? moving->Rect() : Object().Rect(); }

Appearance::Pose Appearance::Now() { return {MovingRect().position, MovingRect().scale, fade_->alpha}; }

Appearance::Pose Appearance::AwayPose() const {
  Pose away = rest_;
  away.alpha = 0.0f;
  if (fadeOnly) return away;
  switch (motion) {
    case AppearanceMotion::kPop:
      away.scale = rest_.scale * kPoppedScale;
      break;
    case AppearanceMotion::kSlideDown:
      // Smaller y is higher: resting at y = 20 with a slideDistance of 140, the entrance starts at
      // -120.
      away.position.y -= slideDistance;
      break;
    case AppearanceMotion::kFade:
      break;
  }
  return away;
}

void Appearance::Apply(const Pose& pose) {
  MovingRect().position = pose.position;
  MovingRect().scale = pose.scale;
  fade_->alpha = pose.alpha;
}

void Appearance::Show() {
  TakeRestPose();
  // A Show that interrupts an exit drops that exit's callback uncalled.
  hidden_ = nullptr;
  fade_->interactable = true;
  fade_->blocksRaycasts = true;
  if (phase_ == Phase::kLeaving) {
    // Turns back from wherever the exit got to.
    from_ = Now();
  } else if (!Object().ActiveSelf()) {
    from_ = AwayPose();
    // Applied before the object is switched on, so that it does not appear at its rest pose first.
    Apply(from_);
  } else {
    return;  // shown, or on its way in
  }
  Object().SetActive(true);
  phase_ = Phase::kEntering;
  elapsed_ = 0.0f;
}

void Appearance::Hide(std::function<void()> hidden) {
  TakeRestPose();
  if (phase_ == Phase::kLeaving) return;
  hidden_ = std::move(hidden);
  // Also true when only a parent is off; `hidden` then runs before Hide returns.
  if (!Object().ActiveInHierarchy()) {
    Finish();
    return;
  }
  from_ = Now();
  fade_->interactable = false;
  fade_->blocksRaycasts = false;
  phase_ = Phase::kLeaving;
  elapsed_ = 0.0f;
}

void Appearance::Update() {
  if (phase_ == Phase::kAtRest) return;
  elapsed_ += App().GetTime().UnscaledDeltaTime();
  const bool entering = phase_ == Phase::kEntering;
  const float seconds = entering ? enterSeconds : leaveSeconds;
  // Halfway through the default entrance, 0.11 of 0.22 s, progress is 0.5; a time of 0 ends the
  // tween at once and avoids the division.
  const float progress = seconds > 0.0f ? elapsed_ / seconds : 1.0f;
  const Pose to = entering ? rest_ : AwayPose();
  if (progress < 1.0f) {
    const float t = Eased(entering ? Easing::kEaseOut : Easing::kEaseIn, progress);
    Apply({Lerp(from_.position, to.position, t), Lerp(from_.scale, to.scale, t), Lerp(from_.alpha, to.alpha, t)});
    return;
  }
  Apply(to);
  if (entering) {
    phase_ = Phase::kAtRest;
    return;
  }
  Finish();
}

// Out of sight: back at its own pose, so that the next Show starts from there.
void Appearance::Finish() {
  phase_ = Phase::kAtRest;
  Apply(rest_);
  fade_->interactable = true;
  fade_->blocksRaycasts = true;
  // The callback may destroy this component, so it is moved to a local first and no member is
  // touched after the call.
  if (std::function<void()> hidden = std::exchange(hidden_, nullptr)) {
    hidden();
  } else {
    Object().SetActive(false);
  }
}

}  // namespace brisk::engine
