/*
 * Passes type, velocity and activation on to the Box2D body, which exists only between the world's
 * build and Leave.
 */
#include "engine/RigidBody2D.h"

#include <box2d/box2d.h>

#include "engine/Application.h"
#include "engine/PhysicsWorld.h"

namespace brisk::engine {

// Before the body is built only the stored type changes, and BuildBody reads it later.
void RigidBody2D::SetType(BodyType type) {
  type_ = type;
  if (body_ == nullptr) return;
  switch (type) {
    case BodyType::kStatic: body_->SetType(b2_staticBody); break;
    case BodyType::kKinematic: body_->SetType(b2_kinematicBody); break;
    case BodyType::kDynamic:
      body_->SetType(b2_dynamicBody);
      // Velocity from a kinematic phase would otherwise carry over into the fall.
      body_->SetLinearVelocity({0.0f, 0.0f});
      body_->SetAngularVelocity(0.0f);
      body_->SetAwake(true);
      break;
  }
}

Vec2 RigidBody2D::Velocity() const {
  if (body_ == nullptr) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {MetresToCanvas(v.x), MetresToCanvas(v.y)};
}

// Without a body the value is dropped, not kept for later.
void RigidBody2D::SetVelocity(Vec2 canvasUnitsPerSecond) {
  if (body_ == nullptr) return;
  body_->SetLinearVelocity({CanvasToMetres(canvasUnitsPerSecond.x), CanvasToMetres(canvasUnitsPerSecond.y)});
}

bool RigidBody2D::IsAwake() const { return body_ != nullptr && body_->IsAwake(); }

void RigidBody2D::OnEnable() { App().Physics().Join(*this); }

void RigidBody2D::OnDisable() { App().Physics().Leave(*this); }

}  // namespace brisk::engine
