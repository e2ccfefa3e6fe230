/*
 * Turns collider components into Box2D fixtures. Enabling a collider hands it to the physics world
 * and disabling it takes it out again; AttachTo builds the shape from the object's current layout.
 * Sizes and offsets start in object units, are multiplied by the canvas scale and become metres
 * last.
 */
#include "engine/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>

#include "engine/Application.h"
#include "engine/PhysicsWorld.h"

namespace brisk::engine {
namespace {

b2Fixture* AttachShape(const Collider2D& collider, b2Body& body, const b2Shape& shape) {
  b2FixtureDef definition;
  definition.shape = &shape;
  definition.density = collider.density;
  definition.friction = collider.friction;
  definition.restitution = collider.restitution;
  definition.isSensor = collider.isTrigger;
  // The fixture carries the collider's address, so a contact can be traced back to its component;
  // the collider must outlive the fixture.
  definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
  return body.CreateFixture(&definition);
}

// Where the shape's centre sits relative to its body, in metres.
b2Vec2 LocalCentre(const Collider2D& collider, Vec2 bodyCentreCanvas, Vec2 canvasScale) {
  const Vec2 centre = collider.Object().WorldRect().Centre() + collider.offset * canvasScale;
  return {CanvasToMetres(centre.x - bodyCentreCanvas.x), CanvasToMetres(centre.y - bodyCentreCanvas.y)};
}

}  // namespace

void Collider2D::OnEnable() { App().Physics().Join(*this); }

void Collider2D::OnDisable() { App().Physics().Leave(*this); }

b2Fixture* CircleCollider2D::AttachTo(b2Body& body, Vec2 bodyCentreCanvas, Vec2 canvasScale) {
  const Vec2 size = Object().LocalSize();
  // With radius 0, an 80 by 50 object gets a local radius of 25.
  const float localRadius = radius > 0.0f ? radius : std::min(size.x, size.y) * 0.5f;
  b2CircleShape circle;
  circle.m_radius = CanvasToMetres(localRadius * canvasScale.x);
  circle.m_p = LocalCentre(*this, bodyCentreCanvas, canvasScale);
  return AttachShape(*this, body, circle);
}

b2Fixture* BoxCollider2D::AttachTo(b2Body& body, Vec2 bodyCentreCanvas, Vec2 canvasScale) {
  // Both sides must be positive: a size of 40 by 0 falls back to the object's whole rectangle.
  const Vec2 localSize = size.x > 0.0f && size.y > 0.0f ? size : Object().LocalSize();
  b2PolygonShape box;
  // Box2D takes half sizes.
  box.SetAsBox(CanvasToMetres(localSize.x * canvasScale.x * 0.5f), CanvasToMetres(localSize.y * canvasScale.y * 0.5f),
               LocalCentre(*this, bodyCentreCanvas, canvasScale), 0.0f);
  return AttachShape(*this, body, box);
}

}  // namespace brisk::engine
