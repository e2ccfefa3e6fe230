#pragma once
// Pointer and keyboard input. Events are queued (by the window, or by tests and scripts) and
// handed out in the frame's input pass: the pointer reaches the topmost interactable control
// under it, the keyboard the focused text input. Positions are in canvas units.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace brisk::engine {

class GameObject;
class Selectable;
class TextInput;
class VerticalList;

namespace detail {
class World;
}

enum class Key { kBackspace, kEnter, kEscape, kTab };

struct InputEvent {
  enum class Kind { kPointerDown, kPointerUp, kPointerMove, kWheel, kText, kKey };
  Kind kind = Kind::kPointerMove;
  Vec2 position;      // pointer events and wheel: canvas position
  float wheel = 0.0f; // wheel: notches, positive scrolls the content up (shows what is below)
  std::string text;   // text: UTF-8 typed
  Key key = Key::kEnter;
};

class Input {
 public:
  explicit Input(detail::World& world);

  // Queue raw events (canvas units); handled in the next input pass.
  void PushPointerDown(Vec2 position);
  void PushPointerUp(Vec2 position);
  void PushPointerMove(Vec2 position);
  void PushWheel(Vec2 position, float notches);
  void PushText(std::string utf8);
  void PushKey(Key key);
  // Queues a click (down and up) at `position`.
  void PushClick(Vec2 position);
  // Queues a drag from `from` to `to` in `steps` moves, then a release.
  void PushDrag(Vec2 from, Vec2 to, int steps = 4);

  // Queues a click at the centre of `control`'s rectangle through the normal input path; the
  // control is pressed only if it is the topmost interactable control there. Returns false when
  // the object is not shown.
  bool Press(const GameObject& control);
  // True when a press at the centre of `control` would land on it (or inside it) rather than on
  // something above it; uses the current layout. Lets a script say why a press did nothing.
  bool Reaches(const GameObject& control) const;
  // Presses `input` to focus it, then types `utf8` into whatever holds the focus.
  bool TypeInto(const GameObject& input, std::string utf8);

  // The text input that receives typing, or null. Non-owning.
  TextInput* Focused() const { return focused_; }
  // Gives the keyboard focus to `input` (null: nobody); the one losing it ends its edit.
  void Focus(TextInput* input);
  // The last pointer position and whether the pointer is held down.
  Vec2 PointerPosition() const { return pointer_; }
  bool PointerHeld() const { return held_; }
  // The control under the pointer since the last pointer down, or null. Non-owning.
  Selectable* PressedControl() const { return pressed_; }
  // The topmost object under `position` that takes pointer input (a raycast target), or null.
  GameObject* HitTest(Vec2 position) const;

  // Handles every queued event. Called by the main loop.
  void Dispatch();
  // Drops references to destroyed objects. Called by the main loop before they are freed.
  void ForgetDestroyed();
  // Events waiting for the next input pass.
  std::size_t Pending() const { return queue_.size(); }

 private:
  void OnPointerDown(Vec2 position);
  void OnPointerMove(Vec2 position);
  void OnPointerUp(Vec2 position);
  void OnWheel(Vec2 position, float notches);

  detail::World& world_;
  std::vector<InputEvent> queue_;
  TextInput* focused_ = nullptr;
  Selectable* pressed_ = nullptr;
  VerticalList* dragList_ = nullptr;
  Vec2 pointer_;
  Vec2 downAt_;
  bool held_ = false;
  bool dragging_ = false;
};

}  // namespace brisk::engine
