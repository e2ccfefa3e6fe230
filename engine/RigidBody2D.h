#pragma once
// A rigid body of the 2D physics world (PhysicsWorld.h) on an object: the object's colliders
// (Collider2D.h) become its shapes, and the simulation moves the object.
//
// Static bodies never move; kinematic bodies move only where the game puts them (they follow their
// object) and touch nothing static; dynamic bodies fall under gravity, collide, and move their
// object. The type may change at any time, for example a coin that waits kinematic and falls once
// it is switched to dynamic. The body joins the world at the first physics step after it becomes
// active, at its object's position then; moving the object from code moves the body along.
// A dynamic body writes its position into the object's local position and its angle into the
// object's rotation after every step.

#include "engine/Component.h"
#include "engine/Geometry.h"

class b2Body;

namespace brisk::engine {

enum class BodyType { kStatic, kKinematic, kDynamic };

class RigidBody2D : public Component {
 public:
  explicit RigidBody2D(BodyType type = BodyType::kDynamic) : type_(type) {}

  float gravityScale = 1.0f;
  bool fixedRotation = false;  // keep the object upright whatever it hits
  float linearDamping = 0.0f;

  BodyType Type() const { return type_; }
  // Switches the body's type now; a body switched to dynamic starts from rest and wakes.
  void SetType(BodyType type);

  // Velocity in canvas units per second (zero until the body joined the world).
  Vec2 Velocity() const;
  void SetVelocity(Vec2 canvasUnitsPerSecond);
  // Whether the simulation is still moving the body (false once it came to rest, or before it joined).
  bool IsAwake() const;
  // Whether the body is part of the simulation yet.
  bool InWorld() const { return body_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  BodyType type_;
  b2Body* body_ = nullptr;
  // The object's canvas centre and rotation as last written to or read from the simulation, so
  // that a move made by code can be told from the body's own.
  Vec2 syncedCentre_;
  float syncedRotation_ = 0.0f;
};

}  // namespace brisk::engine
