#pragma once
// The shapes of the 2D physics world (PhysicsWorld.h): a circle or a box on an object, in the
// object's own units (its world scale applies), centred on the object's rectangle plus `offset`.
// A collider belongs to the RigidBody2D of its object; without one it is a static shape of its own.
// A trigger (`isTrigger`) is an area that does not push anything but reports what enters it; its
// `tag` tells the receivers which area was entered ("Slot01").
//
// Shape fields are read when the collider joins the world (the first physics step after it
// becomes active); change them before that, or deactivate and reactivate the object.

#include <string>

#include "engine/Component.h"
#include "engine/Geometry.h"

class b2Body;
class b2Fixture;

namespace brisk::engine {

class Collider2D;

// A component that wants to hear about trigger contacts of its object's colliders: either its
// object's collider entered a trigger area, or something entered its object's trigger area.
// `other` is the collider on the far side; it stays valid for the call. Called on the main loop
// after the physics step, once per contact that began in the step, in the order they began.
class TriggerReceiver2D {
 public:
  virtual ~TriggerReceiver2D() = default;
  virtual void OnTriggerEnter2D(Collider2D& other) = 0;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  std::string tag;          // names the area for whoever it reports to
  Vec2 offset;              // from the object's centre, in the object's units
  float density = 1.0f;     // kilograms per square metre
  float friction = 0.2f;
  float restitution = 0.0f;  // bounciness, 0..1

  // Whether the shape is part of the simulation yet.
  bool InWorld() const { return fixture_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Builds this collider's shape on `body`, whose centre is at `bodyCentreCanvas`, sized by
  // `canvasScale` canvas units per object unit.
  virtual b2Fixture* AttachTo(b2Body& body, Vec2 bodyCentreCanvas, Vec2 canvasScale) = 0;

 private:
  friend class PhysicsWorld;

  b2Fixture* fixture_ = nullptr;
};

// A circle of `radius` object units; 0 takes half the smaller side of the object's rectangle.
class CircleCollider2D : public Collider2D {
 public:
  explicit CircleCollider2D(float circleRadius = 0.0f) : radius(circleRadius) {}
  float radius = 0.0f;

 protected:
  b2Fixture* AttachTo(b2Body& body, Vec2 bodyCentreCanvas, Vec2 canvasScale) override;
};

// A box of `size` object units; zero takes the object's rectangle.
class BoxCollider2D : public Collider2D {
 public:
  explicit BoxCollider2D(Vec2 boxSize = {}) : size(boxSize) {}
  Vec2 size;

 protected:
  b2Fixture* AttachTo(b2Body& body, Vec2 bodyCentreCanvas, Vec2 canvasScale) override;
};

}  // namespace brisk::engine
