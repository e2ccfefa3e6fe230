#pragma once
// Handles to objects and components that turn empty when the object is destroyed, for holding them
// across a routine's waits:
//
//   ComponentHandle<CompUIScript> card(*script);
//   co_await WaitFor(request);
//   if (CompUIScript* live = card.Get()) live->ShowPicture(...);   // null once the card is gone
//
// A handle empties at the moment the object (or an ancestor) is destroyed, the same moment it
// stops being found. Cheap to copy (a shared pointer); checked at each use.

#include <cassert>
#include <memory>

#include "engine/detail/ObjectLife.h"

namespace brisk::engine {

class GameObject;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  // A handle to `object`.
  explicit ObjectHandle(GameObject& object);

  // The object, or null once it was destroyed (or for an empty handle). Non-owning.
  GameObject* Get() const { return life_ ? life_->object : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  // The object; the handle must not be empty.
  GameObject& operator*() const {
    assert(Get() != nullptr && "object handle used after its object was destroyed");
    return *Get();
  }
  GameObject* operator->() const { return &**this; }

 private:
  std::shared_ptr<const detail::ObjectLife> life_;
};

// A handle to a component, empty once its object was destroyed.
template <class T>
class ComponentHandle {
 public:
  ComponentHandle() = default;
  // `component` must be attached to an object (any component made by AddComponent is).
  template <class C>
  explicit ComponentHandle(C& component) : object_(component.Object()), component_(&component) {}

  // The component, or null once its object was destroyed. Non-owning.
  T* Get() const { return object_ ? component_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T& operator*() const {
    assert(Get() != nullptr && "component handle used after its object was destroyed");
    return *component_;
  }
  T* operator->() const { return &**this; }

 private:
  ObjectHandle object_;
  T* component_ = nullptr;
};

}  // namespace brisk::engine
