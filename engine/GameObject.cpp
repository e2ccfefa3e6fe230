/*
 * Keeps one node of the object tree: its children and components, its active state and the place
 * of its rectangle on the canvas. Creating and moving objects goes through the World, while the
 * active state is cached here and pushed down the subtree when it changes. Positions and sizes are
 * not cached; each query walks up to the root. Destroyed children stay in the list until they are
 * freed, so the child queries skip them.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/FadeGroup.h"
#include "engine/Graphic.h"
#include "engine/RectMask.h"
#include "engine/VerticalList.h"
#include "engine/detail/World.h"

namespace brisk::engine {

GameObject::GameObject(detail::World& world, std::string name, GameObject* parent)
    : world_(world), name_(std::move(name)), parent_(parent) {
  activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
}

GameObject::~GameObject() {
  // Handles share this record, so clearing it before the teardown keeps them from reaching a
  // half-destroyed object.
  if (life_) life_->object = nullptr;
  // Children first, then components: a component's destructor may still look at its children.
  children_.clear();
  components_.clear();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !destroyed_;
  // Descendants depend on this object only through this flag, so an unchanged value ends the walk
  // here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children while this runs.
  for (std::size_t i = 0; i < components_.size(); ++i) world_.RefreshComponent(*components_[i]);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  for (const GameObject* up = parent; up != nullptr; up = up->parent_) {
    assert(up != this && "an object cannot become its own descendant");
    // Where asserts are compiled out, the move is ignored instead; a cycle would make upward walks
    // such as Path endless.
    if (up == this) return;
  }
  world_.Reparent(*this, parent);
}

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> live;
  live.reserve(children_.size());
  for (const auto& child : children_) {
    if (!child->destroyed_) live.push_back(child.get());
  }
  return live;
}

std::size_t GameObject::ChildCount() const {
  return static_cast<std::size_t>(
      std::count_if(children_.begin(), children_.end(), [](const auto& child) { return !child->destroyed_; }));
}

// The index counts live children only: with A, a destroyed B and C, index 1 gives C.
GameObject* GameObject::Child(std::size_t index) const {
  for (const auto& child : children_) {
    if (child->destroyed_) continue;
    if (index == 0) return child.get();
    --index;
  }
  return nullptr;
}

const std::shared_ptr<detail::ObjectLife>& GameObject::Life() {
  // An object already destroyed gets a record holding null, so a handle made late is empty from
  // the start.
  if (!life_) life_ = std::make_shared<detail::ObjectLife>(detail::ObjectLife{destroyed_ ? nullptr : this});
  return life_;
}

ObjectHandle::ObjectHandle(GameObject& object) : life_(object.Life()) {}

GameObject& GameObject::AddChild(std::string name) { return world_.Create(std::move(name), this); }

GameObject* GameObject::FindChild(std::string_view path, bool includeInactive) const {
  return world_.FindBelow(*this, path, includeInactive);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.object_ = this;
  // A component attached to a destroyed object counts as destroyed too, which makes StartFrame
  // refuse its routines.
  ref.destroyed_ = destroyed_;
  ref.roles_.graphic = dynamic_cast<Graphic*>(&ref);
  ref.roles_.fade = dynamic_cast<FadeGroup*>(&ref);
  ref.roles_.list = dynamic_cast<VerticalList*>(&ref);
  // A vertical list clips its subtree just as a mask does.
  ref.roles_.clips = dynamic_cast<RectMask*>(&ref) != nullptr || ref.roles_.list != nullptr;
  components_.push_back(std::move(component));
  world_.ComponentAdded(ref);
  return ref;
}

WorldTransform GameObject::ComputeWorldTransform() const {
  if (parent_ == nullptr) return rect_.Child(WorldTransform{}, {kCanvasWidth, kCanvasHeight});
  return rect_.Child(parent_->ComputeWorldTransform(), parent_->LocalSize());
}

Vec2 GameObject::LocalSize() const {
  const Vec2 parentSize = parent_ == nullptr ? Vec2{kCanvasWidth, kCanvasHeight} : parent_->LocalSize();
  return rect_.SizeIn(parentSize);
}

RectF GameObject::WorldRect() const {
  const WorldTransform transform = ComputeWorldTransform();
  // A local size of 100 by 40 at scale 2 covers 200 by 80 canvas units.
  const Vec2 size = LocalSize() * transform.scale;
  return {transform.origin.x, transform.origin.y, size.x, size.y};
}

std::string GameObject::Path() const {
  if (parent_ == nullptr) return name_;
  return parent_->Path() + "/" + name_;
}

Application& GameObject::App() const { return world_.App(); }

}  // namespace brisk::engine
