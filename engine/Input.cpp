/*
 * Turns queued pointer, wheel and keyboard events into calls on controls, lists and the focused
 * text input. The Push methods only append, and Dispatch replays the events in order, so one pass
 * can hold a whole press and release. A pointer down picks the pressed control, the list that may
 * scroll and the focus; moves and the release then work on those choices, and the release drops
 * the first two. ForgetDestroyed has to run before destroyed objects are freed, because these are
 * plain pointers.
 */
#include "engine/Input.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Selectable.h"
#include "engine/TextInput.h"
#include "engine/VerticalList.h"
#include "engine/detail/UiTree.h"
#include "engine/detail/World.h"

namespace brisk::engine {

namespace {

// How far (canvas units) the pointer may wander before a press turns into a list drag.
constexpr float kDragThreshold = 30.0f;

// Takes the nearest control at or above the hit object. If that one is inactive or disabled the
// answer is null; the search does not go on to a control further up.
Selectable* ControlOf(GameObject* hit) {
  if (hit == nullptr) return nullptr;
  Selectable* control = hit->GetComponentInParent<Selectable>();
  return control != nullptr && control->IsActiveAndEnabled() ? control : nullptr;
}

}  // namespace

Input::Input(detail::World& world) : world_(world) {}

void Input::PushPointerDown(Vec2 position) { queue_.push_back({InputEvent::Kind::kPointerDown, position, 0.0f, {}, {}}); }

void Input::PushPointerUp(Vec2 position) { queue_.push_back({InputEvent::Kind::kPointerUp, position, 0.0f, {}, {}}); }

void Input::PushPointerMove(Vec2 position) { queue_.push_back({InputEvent::Kind::kPointerMove, position, 0.0f, {}, {}}); }

void Input::PushWheel(Vec2 position, float notches) {
  queue_.push_back({InputEvent::Kind::kWheel, position, notches, {}, {}});
}

void Input::PushText(std::string utf8) {
  queue_.push_back({InputEvent::Kind::kText, pointer_, 0.0f, std::move(utf8), {}});
}

void Input::PushKey(Key key) { queue_.push_back({InputEvent::Kind::kKey, pointer_, 0.0f, {}, key}); }

void Input::PushClick(Vec2 position) {
  PushPointerDown(position);
  PushPointerUp(position);
}

void Input::PushDrag(Vec2 from, Vec2 to, int steps) {
  PushPointerDown(from);
  const int count = std::max(1, steps);
  for (int i = 1; i <= count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(count);
    PushPointerMove(from + (to - from) * t);
  }
  PushPointerUp(to);
}

bool Input::Press(const GameObject& control) {
  if (!control.ActiveInHierarchy()) return false;
  PushClick(control.WorldRect().Centre());
  return true;
}

bool Input::Reaches(const GameObject& control) const {
  if (!control.ActiveInHierarchy()) return false;
  for (const GameObject* hit = HitTest(control.WorldRect().Centre()); hit != nullptr; hit = hit->Parent()) {
    if (hit == &control) return true;
  }
  return false;
}

bool Input::TypeInto(const GameObject& input, std::string utf8) {
  // The queued click comes before the text, so its pointer down has settled the focus by the time
  // the text is dispatched.
  if (!Press(input)) return false;
  PushText(std::move(utf8));
  return true;
}

void Input::Focus(TextInput* input) {
  if (focused_ == input) return;
  TextInput* previous = focused_;
  // Switched before the old input is told, so a handler that asks for the focus, or sets it again,
  // meets the new state.
  focused_ = input;
  if (previous != nullptr) previous->NotifyEndEdit();
}

GameObject* Input::HitTest(Vec2 position) const { return detail::HitTestTree(world_, position); }

void Input::Dispatch() {
  // Handlers may queue more input (a script pressing on); that waits for the next frame.
  const auto events = std::exchange(queue_, {});
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::kPointerDown:
        OnPointerDown(event.position);
        break;
      case InputEvent::Kind::kPointerMove:
        OnPointerMove(event.position);
        break;
      case InputEvent::Kind::kPointerUp:
        OnPointerUp(event.position);
        break;
      case InputEvent::Kind::kWheel:
        OnWheel(event.position, event.wheel);
        break;
      case InputEvent::Kind::kText:
        if (focused_ != nullptr && focused_->IsInteractable()) focused_->TypeText(event.text);
        break;
      case InputEvent::Kind::kKey:
        if (focused_ == nullptr) break;
        if (event.key == Key::kBackspace && focused_->IsInteractable()) focused_->Backspace();
        if (event.key == Key::kEnter || event.key == Key::kEscape) Focus(nullptr);
        break;
    }
  }
}

void Input::OnPointerDown(Vec2 position) {
  pointer_ = position;
  downAt_ = position;
  held_ = true;
  dragging_ = false;
  GameObject* hit = HitTest(position);
  Selectable* control = ControlOf(hit);
  pressed_ = control != nullptr && control->IsInteractable() ? control : nullptr;
  dragList_ = hit != nullptr ? hit->GetComponentInParent<VerticalList>() : nullptr;
  // A press on anything but an interactable text input gives null here and so ends the current
  // edit.
  Focus(dynamic_cast<TextInput*>(pressed_));
  if (pressed_ != nullptr) pressed_->OnPointerDown(position);
}

void Input::OnPointerMove(Vec2 position) {
  const Vec2 delta = position - pointer_;
  pointer_ = position;
  if (!held_) return;
  if (pressed_ != nullptr && pressed_->TakesDrag()) {
    pressed_->OnPointerDrag(position);
    return;
  }
  if (dragList_ == nullptr) return;
  // Distance is measured from the press, not from the last move: 20 right and 20 down is about 28
  // and still a press, 25 and 25 is about 35 and scrolls.
  if (!dragging_ && std::hypot(position.x - downAt_.x, position.y - downAt_.y) > kDragThreshold) {
    dragging_ = true;
    pressed_ = nullptr;  // a drag is a scroll, not a press
  }
  if (dragging_) {
    // Pointer movement is in canvas units, so it is divided by the list's scale: at scale 0.5,
    // moving up 10 scrolls by -(-10) / 0.5 = 20.
    const float scale = dragList_->Object().ComputeWorldTransform().scale.y;
    if (scale > 0.0f) dragList_->ScrollBy(-delta.y / scale);
  }
}

void Input::OnPointerUp(Vec2 position) {
  pointer_ = position;
  held_ = false;
  // Cleared before the callbacks below, so they already see no pressed control.
  Selectable* control = std::exchange(pressed_, nullptr);
  const bool wasDrag = std::exchange(dragging_, false);
  dragList_ = nullptr;
  if (control == nullptr) return;
  control->OnPointerUp(position);
  // A click needs the release to land on the same control, still active and interactable; this is
  // checked after OnPointerUp, which may have changed it.
  if (!wasDrag && ControlOf(HitTest(position)) == control && control->IsInteractable()) control->OnClick();
}

void Input::OnWheel(Vec2 position, float notches) {
  GameObject* hit = HitTest(position);
  if (hit == nullptr) return;
  if (auto* list = hit->GetComponentInParent<VerticalList>()) list->ScrollBy(notches * list->wheelStep);
}

void Input::ForgetDestroyed() {
  if (focused_ != nullptr && focused_->Object().IsDestroyed()) focused_ = nullptr;
  if (pressed_ != nullptr && pressed_->Object().IsDestroyed()) pressed_ = nullptr;
  if (dragList_ != nullptr && dragList_->Object().IsDestroyed()) dragList_ = nullptr;
}

}  // namespace brisk::engine
