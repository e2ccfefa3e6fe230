/*
 * Advances a state machine one step a frame. SetBool only records a value; Update looks for a
 * transition that it fires, Enter takes the object's present pose as the starting point, and Apply
 * interpolates from there to the state's pose. Nothing moves until Start has entered state 0.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"

namespace brisk::engine {
void Animator::AddState(AnimatorState state) {
  // A FadeGroup already on the object is reused. While fade_ is null no state has an alpha, and
  // Current reports 1 in its place.
  if (state.pose.alpha && fade_ == nullptr) {
    fade_ = GetComponent<FadeGroup>();
    if (fade_ == nullptr) fade_ = &Object().AddComponent<FadeGroup>();
  }
  states_.push_back(std::move(state));
}

void Animator::AddTransition(AnimatorTransition transition) { transitions_.push_back(std::move(transition)); }

void Animator::SetBool(std::string_view name, bool value) {
  for (Parameter& parameter : parameters_) {
    if (parameter.name == name) {
      parameter.value = value;
      return;
    }
  }
  parameters_.push_back({std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
  for (const Parameter& parameter : parameters_) {
    if (parameter.name == name) return parameter.value;
  }
  return false;
}

// The reference points into states_, so a later AddState can invalidate it.
const std::string& Animator::CurrentState() const {
  static const std::string kNone;
  return current_ ? states_[*current_].name : kNone;
}

void Animator::Start() {
  if (!states_.empty()) Enter(0);
}

void Animator::Update() {
  if (!current_) return;
  if (const AnimatorTransition* transition = FiringTransition()) {
    const auto target = std::find_if(states_.begin(), states_.end(),
                                     [&](const AnimatorState& state) { return state.name == transition->to; });
    if (target != states_.end()) Enter(static_cast<std::size_t>(target - states_.begin()));
    // The frame that enters a state adds no time to its tween, which takes its first step in the
    // next Update.
    return;
  }
  if (!tweening_) return;
  const AnimatorState& state = states_[*current_];
  elapsed_ += App().GetTime().DeltaTime();
  // With a duration of 0.25 and 0.1 s elapsed, progress is 0.4; the cap makes a long frame end at
  // exactly 1.
  Apply(state.duration > 0.0f ? std::min(1.0f, elapsed_ / state.duration) : 1.0f);
}

const AnimatorTransition* Animator::FiringTransition() const {
  const std::string& current = states_[*current_].name;
  for (const AnimatorTransition& transition : transitions_) {
    // Without the check on `to`, a transition from any state would enter its target again each
    // frame while the parameter held, and the tween would never advance.
    const bool leavesCurrent = transition.from.empty() ? transition.to != current : transition.from == current;
    if (leavesCurrent && GetBool(transition.parameter) == transition.value) return &transition;
  }
  return nullptr;
}

// Taking from_ from the live object lets an interrupted tween carry on from midway without a jump.
// current_ is set first because Apply reads the state through it.
void Animator::Enter(std::size_t state) {
  current_ = state;
  from_ = Current();
  elapsed_ = 0.0f;
  tweening_ = true;
  if (states_[state].duration <= 0.0f) Apply(1.0f);
}

Animator::PoseValues Animator::Current() const {
  const RectTransform& rect = Object().Rect();
  return {rect.position, rect.scale, rect.rotation, fade_ ? fade_->alpha : 1.0f};
}

void Animator::Apply(float progress) {
  const AnimatorState& state = states_[*current_];
  const AnimatorPose& pose = state.pose;
  RectTransform& rect = Object().Rect();
  // The end of a tween lands on the pose exactly, not on an interpolation close to it.
  const bool done = progress >= 1.0f;
  const float t = Eased(state.easing, progress);
  if (pose.position) rect.position = done ? *pose.position : Lerp(from_.position, *pose.position, t);
  if (pose.scale) rect.scale = done ? *pose.scale : Lerp(from_.scale, *pose.scale, t);
  if (pose.rotation) rect.rotation = done ? *pose.rotation : Lerp(from_.rotation, *pose.rotation, t);
  if (pose.alpha && fade_ != nullptr) fade_->alpha = done ? *pose.alpha : Lerp(from_.alpha, *pose.alpha, t);
  if (done) tweening_ = false;
}

}  // namespace brisk::engine
