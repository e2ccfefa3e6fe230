#pragma once
// The object world: the root objects, deferred destruction, pending Start calls and first
// set-ups held back while a builder runs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace brisk::engine {
class Application;
}

namespace brisk::engine::detail {

class World {
 public:
  explicit World(Application& app);
  ~World();

  Application& App() const { return app_; }

  GameObject& Create(std::string name, GameObject* parent);
  void Destroy(GameObject& object);
  void MakeRoot(GameObject& object);
  // Moves `object` to the end of `parent`'s children (the roots when null).
  void Reparent(GameObject& object, GameObject* parent);
  // Destroys every root object not marked to survive loads.
  void DestroyScreenObjects();
  // Moves the roots marked to survive loads behind all others, keeping their order, so that they
  // are drawn over a newly built screen and take the pointer before it.
  void RaiseSurvivors();
  // Destroys every root object.
  void DestroyAll();

  // Live roots in order.
  std::vector<GameObject*> Roots() const;
  // Every root including destroyed ones not yet freed (check IsDestroyed). For walks of the tree.
  const std::vector<std::unique_ptr<GameObject>>& AllRoots() const { return roots_; }
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> FindAll(std::string_view path) const;
  // The first descendant of `from` (not `from` itself) matching `path`.
  GameObject* FindBelow(const GameObject& from, std::string_view path, bool includeInactive) const;

  // While at least one build scope is open, first set-ups wait until the outermost one closes.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool Building() const { return buildDepth_ > 0; }

  // Called by GameObject / Component when an activation state may have changed.
  void ComponentAdded(Component& component);
  void RefreshComponent(Component& component);
  // Registers or unregisters the component's Update and Layout to match its state, counting them
  // in its object and every ancestor.
  void SyncFrameWork(Component& component);

  // Main loop steps.
  void RunStarts();
  void RunUpdates();
  // Frees what was destroyed; returns false when nothing was pending.
  bool FreeDestroyed();
  void CallApplicationQuit();
  // Visits every live object depth first; `visit` returns false to skip an object's children.
  void Visit(const std::function<bool(GameObject&)>& visit) const;

 private:
  void MarkDestroyed(GameObject& object);
  // Puts a component that has not started in the set-up pass's queue, once.
  void QueueStart(Component& component);
  // Adds to the work counts of `from` and each of its ancestors.
  static void CountWorkUp(GameObject* from, int updates, int layouts);
  void CollectUpdates(GameObject& object);
  std::unique_ptr<GameObject> Detach(GameObject& object);

  Application& app_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> destroyed_;       // destroyed this frame, still allocated
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingAwake_;     // held back by an open build scope
  std::vector<Component*> updateSnapshot_;
  int buildDepth_ = 0;
};

}  // namespace brisk::engine::detail
