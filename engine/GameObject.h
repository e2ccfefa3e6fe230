#pragma once
// An object of the tree: a name, an active flag, a parent, children, components and a rectangle.
// Objects are made through the Application (CreateObject, Instantiate, screen builders) or with
// AddChild, and owned by their parent (the world for a root). A pointer to an object or to one of
// its components stays valid until the end of the frame in which the object was destroyed.

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/ObjectHandle.h"
#include "engine/RectTransform.h"
#include "engine/detail/ObjectLife.h"

namespace brisk::engine {

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  // Active itself and every ancestor active, and not destroyed: the object is shown and runs.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object and its subtree; calls OnEnable / OnDisable on components whose
  // state changes, and ends the routines of those that stop.
  void SetActive(bool active);
  // True from the moment the object (or an ancestor) was destroyed.
  bool IsDestroyed() const { return destroyed_; }
  // True when the object survives screen loads (see Application::DontDestroyOnLoad).
  bool SurvivesLoads() const { return survivesLoads_; }

  // The parent, or null for a root object. Non-owning.
  GameObject* Parent() const { return parent_; }
  // Moves this object to be the last child of `parent` (null: a root object). The rectangle keeps
  // its values, now relative to the new parent.
  void SetParent(GameObject* parent);
  // Live (not destroyed) children in order. Non-owning pointers.
  std::vector<GameObject*> Children() const;
  // The number of live children.
  std::size_t ChildCount() const;
  // The live child at `index` (0-based) in order, or null.
  GameObject* Child(std::size_t index) const;
  // Every child including destroyed ones not yet freed (check IsDestroyed). For walks of the tree.
  const std::vector<std::unique_ptr<GameObject>>& AllChildren() const { return children_; }
  // Makes a new active child at the end of the children; owned by this object.
  GameObject& AddChild(std::string name);

  // The first descendant (depth first, in child order) matching `path`: a name, or names joined by
  // "/" where each is a child of the one before and the first may be at any depth. Inactive
  // objects are skipped unless `includeInactive`; destroyed ones always.
  GameObject* FindChild(std::string_view path, bool includeInactive = false) const;

  // Adds a component built from `args`; owned by this object. Awake (and OnEnable) follow as
  // described in Component.h.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // The first component of type T (or derived from it), or null. Non-owning.
  template <class T>
  T* GetComponent() const;
  // The first T on this object or a descendant (depth first); skips inactive ones unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  // The first T on this object or an ancestor, or null.
  template <class T>
  T* GetComponentInParent() const;
  // Every component in the order they were added.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // How many active components of this subtree (this object included) have per-frame work: an
  // Update, or a Layout of a graphic. The engine's walks skip a subtree with none.
  struct SubtreeWork {
    int updates = 0;
    int layouts = 0;
  };
  const SubtreeWork& WorkBelow() const { return workBelow_; }

  RectTransform& Rect() { return rect_; }
  const RectTransform& Rect() const { return rect_; }
  // Where this object's rectangle sits on the canvas, after every ancestor's layout and scale.
  WorldTransform ComputeWorldTransform() const;
  // This object's rectangle in canvas units.
  RectF WorldRect() const;
  // This object's size in its own (unscaled) units.
  Vec2 LocalSize() const;

  // The names from the root down to this object, joined by "/".
  std::string Path() const;
  // The application the object lives in.
  Application& App() const;
  // A handle that empties when this object is destroyed.
  ObjectHandle Handle() { return ObjectHandle(*this); }

 private:
  friend class detail::World;
  friend class Application;
  friend class ObjectHandle;
  GameObject(detail::World& world, std::string name, GameObject* parent);

  Component& Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  // Made with the first handle; most objects never get one.
  const std::shared_ptr<detail::ObjectLife>& Life();

  detail::World& world_;
  std::string name_;
  GameObject* parent_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform rect_;
  std::shared_ptr<detail::ObjectLife> life_;
  SubtreeWork workBelow_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool survivesLoads_ = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  Attach(std::move(component));
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
  if (auto* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* object = this; object != nullptr; object = object->parent_) {
    if (auto* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace brisk::engine
