#pragma once
// Walks of the object tree for the UI: layout, drawing and hit testing, all in one order (parents
// before children, children in order) so that what is drawn on top is what the pointer hits.

#include "engine/Geometry.h"

namespace brisk::engine {
class GameObject;
class Renderer;
}  // namespace brisk::engine

namespace brisk::engine::detail {

class World;

// Places the children of every vertical list.
void LayoutTree(const World& world);
// Draws every shown graphic, text at the player's `textScale`.
void DrawTree(const World& world, Renderer& renderer, float textScale);
// The topmost raycast target under `position` that the pointer may reach, or null.
GameObject* HitTestTree(const World& world, Vec2 position);

}  // namespace brisk::engine::detail
