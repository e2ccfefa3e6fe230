#pragma once
// A component: behaviour attached to a GameObject (the app's controllers, and the UI controls).
//
// Lifecycle hooks, each called by the engine on the main loop:
//   Awake             once, when the object is made (after the screen builder or template that made
//                     it has returned; at once for objects made outside one); for an object made
//                     inactive, when it first becomes active
//   OnEnable          whenever the component becomes active (object active in the hierarchy, and
//                     the component enabled), the first time right after Awake
//   Start             once, before its first Update, in the frame's set-up pass; whoever made the
//                     object has filled its fields by then
//   Update            each frame while active, in tree order (parents before children, children
//                     and components in order); only components that override it are visited
//   OnDisable         whenever it stops being active, and when it is destroyed while active
//   OnDestroy         once, at the end of the frame in which it (or its object) was destroyed
//   OnApplicationQuit once, when the application quits, before every object is destroyed
// Deactivating or destroying a component ends its routines.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/BackgroundJob.h"
#include "engine/Routine.h"

namespace brisk::engine {

class Application;
class FadeGroup;
class GameObject;
class Graphic;
class RectTransform;
class VerticalList;
class WorkerPool;

namespace detail {
class World;
}

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The object that carries this component; valid for the component's whole life.
  GameObject& Object() const { return *object_; }
  // The object's rectangle.
  RectTransform& Rect() const;
  // The application the object lives in.
  Application& App() const;

  // Another component of the same object, or null. Non-owning.
  template <class T>
  T* GetComponent() const;

  // Whether the component itself is switched on (true unless SetEnabled(false)).
  bool Enabled() const { return enabled_; }
  // Switches the component on or off; off means no Update and no routines.
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const { return active_; }

  // Starts `routine` owned by this component and runs it at once up to its first wait. On an
  // inactive component the routine is not run and the returned handle is already done. A value
  // the routine returns is dropped (await the routine instead to get it).
  template <class T>
  RoutineHandle StartCoroutine(Routine<T> routine) {
    return StartFrame(routine.Release());
  }
  // Ends one routine of this component.
  void StopCoroutine(RoutineHandle& routine) { routine.Stop(); }
  // Ends every routine this component owns.
  void StopAllCoroutines();
  // Runs `function` on the application's worker pool; await the returned job for its result.
  template <class F>
  auto RunInBackground(F function) const {
    return engine::RunInBackground(Workers(), std::move(function));
  }

  // The name of the component's type, as the tree dump shows it (the class name without its
  // namespace). Override to give another name.
  virtual std::string_view TypeName() const;

  // What the engine's layout, drawing and hit testing need to know of this component, found once
  // when it is attached (the tree walks run every frame and must not cast each time).
  struct UiRoles {
    Graphic* graphic = nullptr;     // this, when it draws
    FadeGroup* fade = nullptr;      // this, when it is a fade group
    VerticalList* list = nullptr;   // this, when it stacks its object's children
    bool clips = false;             // it clips its object's subtree
  };
  const UiRoles& Roles() const { return roles_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The default has no per-frame work: the first call tells the engine so, and it stops visiting
  // (an override therefore never calls it).
  virtual void Update();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class detail::World;
  friend class GameObject;
  friend class Graphic;

  RoutineHandle StartFrame(detail::StartableFrame frame);
  WorkerPool& Workers() const;
  // Tells the world that this component's registered per-frame work changed.
  void SyncFrameWork();

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool active_ = false;  // the last state OnEnable/OnDisable were called for
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // waits in the world's set-up pass
  bool destroyed_ = false;
  // Per-frame work: found missing on the first call to the default Update / Layout; a component
  // with either is registered (its object's subtree counts) while active.
  bool noUpdate_ = false;
  bool noLayout_ = false;
  bool updating_ = false;
  bool layingOut_ = false;
  UiRoles roles_;
  mutable std::string typeName_;
};

}  // namespace brisk::engine

#include "engine/GameObject.h"
