/*
 * Lays out, draws and hit-tests the object tree by recursion from the world's roots, stopping at
 * inactive objects. Drawing and hit testing each work out an object's place from its parent's
 * transform and size, starting at the canvas, so a change to placement, clipping or row skipping
 * in one must be made in the other. Drawing visits siblings forwards and hit testing backwards,
 * which is what makes the pointer find the object painted last. Nothing is cached between walks:
 * each reads the objects' rects afresh.
 */
#include "engine/detail/UiTree.h"

#include <algorithm>

#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Renderer.h"
#include "engine/VerticalList.h"
#include "engine/detail/World.h"

namespace brisk::engine::detail {

namespace {

const Vec2 kCanvasSize{kCanvasWidth, kCanvasHeight};

// Looks at the role alone, not at whether the component is enabled; DrawObject gathers its clip
// flag the same way.
bool ClipsChildren(const GameObject& object) {
  return std::any_of(object.Components().begin(), object.Components().end(),
                     [](const auto& component) { return component->Roles().clips; });
}

// The list that stacks `object`'s children, when it is on: its rows out of view are skipped.
const VerticalList* ListOf(const GameObject& object) {
  for (const auto& component : object.Components()) {
    const VerticalList* list = component->Roles().list;
    if (list != nullptr && list->IsActiveAndEnabled()) return list;
  }
  return nullptr;
}

bool Skipped(const VerticalList* list, const GameObject& child) {
  return list != nullptr && !list->ShowsRow(child);
}

// Only subtrees holding a graphic that arranges its children are visited.
void LayoutObject(GameObject& object) {
  // World counts a component's layout work in its object and every ancestor, so a count of zero
  // here rules out the whole subtree.
  if (!object.ActiveInHierarchy() || object.WorkBelow().layouts == 0) return;
  // Index and size are read again on each pass, so the loop stays valid even if a Layout call adds
  // components.
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    Graphic* graphic = object.Components()[i]->Roles().graphic;
    if (graphic != nullptr && graphic->IsActiveAndEnabled()) graphic->Layout();
  }
  const VerticalList* list = ListOf(object);
  const auto& children = object.AllChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!Skipped(list, *children[i])) LayoutObject(*children[i]);
  }
}

// What a parent hands down to its children. The size is in the object's own units, before the
// transform's scale; alpha is already the product of the fades above.
struct DrawState {
  WorldTransform transform;
  Vec2 size;
  float alpha = 1.0f;
  float textScale = 1.0f;
};

void DrawObject(GameObject& object, const DrawState& parent, Renderer& renderer) {
  if (!object.ActiveInHierarchy()) return;
  DrawState state;
  state.transform = object.Rect().Child(parent.transform, parent.size);
  state.size = object.Rect().SizeIn(parent.size);
  state.alpha = parent.alpha;
  state.textScale = parent.textScale;
  bool clip = false;
  const VerticalList* list = nullptr;
  // All roles are gathered before anything is drawn, so a fade also applies to a graphic that
  // stands before it in the component list.
  for (const auto& component : object.Components()) {
    const auto& roles = component->Roles();
    // Fades multiply down the tree: 0.5 inside 0.5 gives 0.25. The clamp keeps a value such as 1.5
    // from making a child more opaque than its parent.
    if (roles.fade != nullptr && roles.fade->IsActiveAndEnabled()) state.alpha *= std::clamp(roles.fade->alpha, 0.0f, 1.0f);
    if (roles.list != nullptr && roles.list->IsActiveAndEnabled()) list = roles.list;
    clip = clip || roles.clips;
  }
  if (state.alpha <= 0.0f) return;  // nothing below can show
  // A size of 100 by 50 at scale 2 covers 200 by 100 on the canvas. Children get the unscaled
  // size, since their transform carries the scale.
  const Vec2 worldSize = state.size * state.transform.scale;
  const RectF rect{state.transform.origin.x, state.transform.origin.y, worldSize.x, worldSize.y};
  const DrawContext context{renderer, rect, state.transform, state.alpha, object.Rect().rotation,
                             state.textScale};
  for (const auto& component : object.Components()) {
    Graphic* graphic = component->Roles().graphic;
    if (graphic != nullptr && graphic->IsActiveAndEnabled()) graphic->Draw(context);
  }
  // Pushed after the object's own graphics, so the clip cuts only its children. No return may come
  // between this and the PopClip below, or the clip would stay on for later siblings.
  if (clip) renderer.PushClip(rect);
  const auto& children = object.AllChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!Skipped(list, *children[i])) DrawObject(*children[i], state, renderer);
  }
  if (clip) renderer.PopClip();
}

// Searches children last to first (the last drawn is on top), then the object itself.
GameObject* HitObject(GameObject& object, const WorldTransform& parentTransform, Vec2 parentSize, Vec2 point) {
  if (!object.ActiveInHierarchy()) return nullptr;
  // Only blocksRaycasts counts here, not alpha: a group faded to 0 still takes the pointer while
  // that flag is set.
  for (const auto& component : object.Components()) {
    const FadeGroup* fade = component->Roles().fade;
    if (fade != nullptr && fade->IsActiveAndEnabled() && !fade->blocksRaycasts) {
      return nullptr;  // lets the pointer through: nothing below takes it
    }
  }
  const WorldTransform transform = object.Rect().Child(parentTransform, parentSize);
  const Vec2 size = object.Rect().SizeIn(parentSize);
  const Vec2 worldSize = size * transform.scale;
  const RectF rect{transform.origin.x, transform.origin.y, worldSize.x, worldSize.y};
  const bool inside = rect.Contains(point);
  // Children may lie outside their parent and still be hit, unless the parent clips: a point at x
  // 120 can reach a child of a parent spanning 0 to 100.
  if (inside || !ClipsChildren(object)) {
    // What is not drawn is not hit: rows of a list out of view are skipped as drawing skips them.
    const VerticalList* list = ListOf(object);
    const auto& children = object.AllChildren();
    // The test comes before the decrement, so three children are visited as 2, 1, 0, and an empty
    // list never enters the loop with a wrapped index.
    for (std::size_t i = children.size(); i-- > 0;) {
      if (Skipped(list, *children[i])) continue;
      if (GameObject* hit = HitObject(*children[i], transform, size, point)) return hit;
    }
  }
  if (!inside) return nullptr;
  // An object without an active raycast target returns null, and the search goes on to the
  // siblings drawn before it.
  for (const auto& component : object.Components()) {
    const Graphic* graphic = component->Roles().graphic;
    if (graphic != nullptr && graphic->IsActiveAndEnabled() && graphic->raycastTarget) return &object;
  }
  return nullptr;
}

}  // namespace

// The walks take every root, destroyed ones too: those are inactive and so skipped at once.
void LayoutTree(const World& world) {
  const auto& roots = world.AllRoots();
  for (std::size_t i = 0; i < roots.size(); ++i) LayoutObject(*roots[i]);
}

void DrawTree(const World& world, Renderer& renderer, float textScale) {
  // Roots are placed against the whole canvas as if it were their parent, at full alpha;
  // HitTestTree starts from the same transform and size.
  const DrawState canvas{WorldTransform{}, kCanvasSize, 1.0f, textScale};
  const auto& roots = world.AllRoots();
  for (std::size_t i = 0; i < roots.size(); ++i) DrawObject(*roots[i], canvas, renderer);
}

GameObject* HitTestTree(const World& world, Vec2 position) {
  const auto& roots = world.AllRoots();
  // Last root first, so the surviving roots that World::RaiseSurvivors moves to the end are asked
  // before the screen's own.
  for (std::size_t i = roots.size(); i-- > 0;) {
    if (GameObject* hit = HitObject(*roots[i], WorldTransform{}, kCanvasSize, position)) return hit;
  }
  return nullptr;
}

}  // namespace brisk::engine::detail
