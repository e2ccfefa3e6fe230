/*
 * Owns the object tree and drives its components from first set-up to release. RefreshComponent is
 * the centre: it compares what a component's state should be with what it is, and makes the Awake,
 * OnEnable and OnDisable calls that close the gap. SyncFrameWork then keeps work counts on each
 * object and its ancestors, which let the frame walks pass over idle subtrees. Destruction has two
 * stages, marking at once and freeing in FreeDestroyed, so raw pointers held in queues and
 * snapshots stay usable in between.
 */
#include "engine/detail/World.h"

#include <algorithm>
#include <cassert>

#include "engine/Application.h"
#include "engine/detail/RoutineScheduler.h"

namespace brisk::engine::detail {

namespace {

// Empty parts are dropped, so "/a//b/" yields "a" and "b", and "/" yields nothing. The views point
// into `path`, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// A destroyed object stays hidden even when inactive ones are asked for.
bool Visible(const GameObject& object, bool includeInactive) {
  return !object.IsDestroyed() && (includeInactive || object.ActiveInHierarchy());
}

// Follows parts[index..] down direct children of `object`; the first full match, or null.
GameObject* FollowPath(GameObject& object, const std::vector<std::string_view>& parts, std::size_t index,
                       bool includeInactive) {
  if (index == parts.size()) return &object;
  for (std::size_t i = 0; i < object.AllChildren().size(); ++i) {
    GameObject* child = object.AllChildren()[i].get();
    if (child->Name() != parts[index] || !Visible(*child, includeInactive)) continue;
    // A dead end does not stop the search: for "a/b/c" with two children named "b", the second is
    // tried when the first has no "c".
    if (GameObject* found = FollowPath(*child, parts, index + 1, includeInactive)) return found;
  }
  return nullptr;
}

// Collects every match of `parts` whose first part is `object` or lies below it.
void CollectMatches(GameObject& object, const std::vector<std::string_view>& parts, bool includeInactive,
                    bool firstOnly, std::vector<GameObject*>& out) {
  if (!Visible(object, includeInactive)) return;
  if (object.Name() == parts.front()) {
    // Starts at part 1, as `object` itself has just matched part 0.
    if (GameObject* found = FollowPath(object, parts, 1, includeInactive)) {
      out.push_back(found);
      if (firstOnly) return;
    }
  }
  for (std::size_t i = 0; i < object.AllChildren().size(); ++i) {
    CollectMatches(*object.AllChildren()[i], parts, includeInactive, firstOnly, out);
    // With `firstOnly`, a non-empty `out` is the stop signal, so callers must pass it in empty.
    if (firstOnly && !out.empty()) return;
  }
}

}  // namespace

World::World(Application& app) : app_(app) {}

World::~World() = default;

GameObject& World::Create(std::string name, GameObject* parent) {
  auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), parent));
  GameObject& ref = *object;
  if (parent == nullptr) {
    roots_.push_back(std::move(object));
  } else {
    // A child made under a destroyed parent is born destroyed: lookups pass it by, Destroy ignores
    // it, and it is freed along with the parent.
    ref.destroyed_ = parent->destroyed_;
    parent->children_.push_back(std::move(object));
  }
  return ref;
}

// Hands ownership to the caller and leaves `parent_` and the work counts alone; Reparent relies on
// the old `parent_` still being there to take the counts off.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
  auto& siblings = object.parent_ == nullptr ? roots_ : object.parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  assert(it != siblings.end());
  auto owned = std::move(*it);
  siblings.erase(it);
  return owned;
}

// `parent` must not be `object` or lie below it, or the walk up the ancestors would never end.
// Giving the current parent again just moves the object to the end.
void World::Reparent(GameObject& object, GameObject* parent) {
  auto owned = Detach(object);
  const GameObject::SubtreeWork moved = object.workBelow_;
  // The old ancestors lose the subtree's counts before `parent_` changes, and the new ones gain
  // them after. With 2 updates and 1 layout below, each old ancestor drops by 2 and 1; the
  // object's own counts stay as they are.
  CountWorkUp(object.parent_, -moved.updates, -moved.layouts);
  object.parent_ = parent;
  CountWorkUp(parent, moved.updates, moved.layouts);
  if (parent == nullptr) {
    roots_.push_back(std::move(owned));
  } else {
    parent->children_.push_back(std::move(owned));
  }
  // Comes last, once the object sits in its new place; a root is treated as if it had an active
  // parent.
  object.RefreshActive(parent == nullptr || parent->activeInHierarchy_);
}

void World::MakeRoot(GameObject& object) {
  // An object that is already a root is left alone, since Reparent would move it behind the other
  // roots.
  if (object.parent_ != nullptr) Reparent(object, nullptr);
}

void World::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  MarkDestroyed(object);
  // Only the top of a destroyed subtree is queued; its descendants are marked and go with it. A
  // child destroyed earlier has its own entry ahead of its parent's, so it is detached first.
  destroyed_.push_back(&object);
}

// The flags are set before each refresh, so an active component gets OnDisable and one that never
// woke is not woken now. The refresh also takes its work off the ancestors' counts, which is why
// FreeDestroyed can detach without adjusting them.
void World::MarkDestroyed(GameObject& object) {
  object.destroyed_ = true;
  object.activeInHierarchy_ = false;
  if (object.life_) object.life_->object = nullptr;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    component.destroyed_ = true;
    RefreshComponent(component);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) MarkDestroyed(*object.children_[i]);
}

void World::DestroyScreenObjects() {
  // Roots() returns a copy, so an OnDisable that creates roots does not disturb this loop.
  for (GameObject* root : Roots()) {
    if (!root->survivesLoads_) Destroy(*root);
  }
}

void World::RaiseSurvivors() {
  // With A and C surviving, the order A, B, C, D becomes B, D, A, C.
  std::stable_partition(roots_.begin(), roots_.end(), [](const auto& root) { return !root->survivesLoads_; });
}

void World::DestroyAll() {
  // OnDestroy may make objects again; a few rounds catch those, the bound stops a loop.
  for (int round = 0; round < 8; ++round) {
    for (GameObject* root : Roots()) Destroy(*root);
    // Without new objects this takes two rounds: the first frees everything, the second finds
    // nothing pending and stops.
    if (!FreeDestroyed()) break;
  }
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> live;
  live.reserve(roots_.size());
  for (const auto& root : roots_) {
    if (!root->destroyed_) live.push_back(root.get());
  }
  return live;
}

GameObject* World::Find(std::string_view path) const {
  const auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  std::vector<GameObject*> found;
  for (const auto& root : roots_) {
    CollectMatches(*root, parts, false, true, found);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAll(std::string_view path) const {
  const auto parts = SplitPath(path);
  std::vector<GameObject*> found;
  if (parts.empty()) return found;
  for (const auto& root : roots_) CollectMatches(*root, parts, false, false, found);
  return found;
}

GameObject* World::FindBelow(const GameObject& from, std::string_view path, bool includeInactive) const {
  const auto parts = SplitPath(path);
  if (parts.empty() || from.destroyed_) return nullptr;
  std::vector<GameObject*> found;
  for (std::size_t i = 0; i < from.AllChildren().size() && found.empty(); ++i) {
    CollectMatches(*from.AllChildren()[i], parts, includeInactive, true, found);
  }
  return found.empty() ? nullptr : found.front();
}

void World::EndBuild() {
  assert(buildDepth_ > 0);
  if (--buildDepth_ > 0) return;
  // Swapping the queue out lets an Awake add to it while the batch runs; the loop repeats until
  // nothing is left.
  while (!pendingAwake_.empty()) {
    auto batch = std::exchange(pendingAwake_, {});
    for (Component* component : batch) RefreshComponent(*component);
  }
}

void World::ComponentAdded(Component& component) {
  // Queued before the refresh, so a component stands ahead of those its own Awake adds.
  QueueStart(component);
  RefreshComponent(component);
}

void World::QueueStart(Component& component) {
  if (component.started_ || component.startQueued_) return;
  component.startQueued_ = true;
  pendingStart_.push_back(&component);
}

void World::RefreshComponent(Component& component) {
  const bool objectActive = !component.destroyed_ && component.object_->ActiveInHierarchy();
  if (objectActive && !component.awoken_) {
    if (Building()) {
      // A component may be queued here more than once; after its first set-up, a repeated refresh
      // finds no change and does nothing.
      pendingAwake_.push_back(&component);
      return;
    }
    // Set before the call, so a refresh triggered from inside Awake does not run it again.
    component.awoken_ = true;
    component.Awake();
  }
  // Read again: Awake may have switched the object or the component off.
  const bool shouldBeActive = !component.destroyed_ && component.enabled_ && component.awoken_ &&
                              component.object_->ActiveInHierarchy();
  // Only a change of state passes, so OnEnable and OnDisable alternate. A disabled component on an
  // active object still gets Awake, but no OnEnable.
  if (shouldBeActive == component.active_) return;
  component.active_ = shouldBeActive;
  SyncFrameWork(component);
  if (shouldBeActive) {
    // Needed again here because RunStarts drops components it finds inactive.
    QueueStart(component);
    component.OnEnable();
  } else {
    app_.Routines().StopOwnedBy(&component);
    component.OnDisable();
  }
}

void World::RunStarts() {
  // One pass per frame: components made by a Start get theirs in the next frame.
  auto batch = std::exchange(pendingStart_, {});
  for (Component* component : batch) {
    // Cleared before the checks, so that a dropped component can be queued again later.
    component->startQueued_ = false;
    // One that is not active leaves the queue, so the pass never looks at it again while it stays
    // so; it is queued again when it becomes active.
    if (component->destroyed_ || component->started_ || !component->active_) continue;
    component->started_ = true;
    component->Start();
    // Update is registered only once `started_` is set, so it cannot run before Start has been
    // called.
    SyncFrameWork(*component);
  }
}

void World::CountWorkUp(GameObject* from, int updates, int layouts) {
  for (GameObject* object = from; object != nullptr; object = object->parent_) {
    object->workBelow_.updates += updates;
    object->workBelow_.layouts += layouts;
  }
}

// Applies only the difference from what was last registered: a component going from updating to
// idle gives 0 - 1 = -1, and a second call gives 0. Calling it too often is therefore harmless,
// but missing a state change would leave the ancestors' counts wrong.
void World::SyncFrameWork(Component& component) {
  const bool live = component.active_ && !component.destroyed_;
  const bool updating = live && component.started_ && !component.noUpdate_;
  const bool layingOut = live && component.roles_.graphic != nullptr && !component.noLayout_;
  const int updates = static_cast<int>(updating) - static_cast<int>(component.updating_);
  const int layouts = static_cast<int>(layingOut) - static_cast<int>(component.layingOut_);
  if (updates == 0 && layouts == 0) return;
  component.updating_ = updating;
  component.layingOut_ = layingOut;
  CountWorkUp(component.object_, updates, layouts);
}

void World::CollectUpdates(GameObject& object) {
  // The count includes the object's own components, so zero means nothing in the whole subtree
  // needs an Update.
  if (!object.activeInHierarchy_ || object.workBelow_.updates == 0) return;
  for (const auto& component : object.components_) {
    if (component->updating_) updateSnapshot_.push_back(component.get());
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) CollectUpdates(*object.children_[i]);
}

void World::RunUpdates() {
  // The snapshot fixes this frame's pass: components registered during it run from the next frame.
  updateSnapshot_.clear();
  for (std::size_t i = 0; i < roots_.size(); ++i) CollectUpdates(*roots_[i]);
  // Objects are freed only at the end of the frame, so the snapshot's pointers stay valid; one
  // switched off or destroyed by an earlier Update is no longer registered.
  for (Component* component : updateSnapshot_) {
    if (component->updating_) component->Update();
  }
}

// Pointers to the dying components leave the queues first, then every object is detached, then
// OnDestroy runs, and memory goes last. An OnDestroy can thus still reach other objects of the
// same batch. It must not run during RunUpdates, whose snapshot holds raw pointers.
bool World::FreeDestroyed() {
  if (destroyed_.empty()) return false;
  app_.GetInput().ForgetDestroyed();
  std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
  std::erase_if(pendingAwake_, [](const Component* c) { return c->destroyed_; });

  std::vector<std::unique_ptr<GameObject>> graveyard;
  // The list is emptied before any OnDestroy runs, so objects destroyed by one wait for the next
  // call.
  for (GameObject* object : std::exchange(destroyed_, {})) graveyard.push_back(Detach(*object));

  std::function<void(GameObject&)> notify = [&](GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
      Component& component = *object.components_[i];
      if (component.awoken_) component.OnDestroy();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) notify(*object.children_[i]);
  };
  for (auto& object : graveyard) notify(*object);
  // Repeated because an OnDestroy may have queued further components that are about to be freed.
  std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
  graveyard.clear();
  return true;
}

void World::CallApplicationQuit() {
  // Collected first, so a quit handler that changes the tree does not disturb the walk.
  std::vector<Component*> all;
  Visit([&all](GameObject& object) {
    for (const auto& component : object.components_) {
      if (component->awoken_) all.push_back(component.get());
    }
    return true;
  });
  for (Component* component : all) component->OnApplicationQuit();
}

void World::Visit(const std::function<bool(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& object) {
    if (object.destroyed_) return;
    if (!visit(object)) return;
    for (std::size_t i = 0; i < object.children_.size(); ++i) walk(*object.children_[i]);
  };
  for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

}  // namespace brisk::engine::detail
