#pragma once
// The 2D physics world: rigid bodies and colliders (RigidBody2D.h, Collider2D.h) simulated by Box2D
// at a fixed step, independent of the frame time.
//
// The application owns one world (Application::Physics) and advances it in the physics step of
// every frame by the scaled frame time, so the simulation stands still at time scale 0. Time is
// spent in whole fixed steps of `fixedStep` seconds; what is left over waits for the next frame.
// Box2D runs its contact callbacks inside a step with its world locked, so trigger contacts are
// queued there and delivered (TriggerReceiver2D::OnTriggerEnter2D) after the step, on the main
// loop, where the receivers may move, retype, create or destroy bodies freely.
//
// Units: Box2D works in metres; the rest of the engine in canvas units. One mapping joins them,
// kCanvasUnitsPerMetre, and the world keeps the canvas's orientation (y grows downward, so gravity
// pointing down has a positive y).

#include <cstdint>
#include <memory>

#include "engine/Geometry.h"

namespace brisk::engine {

class Collider2D;
class RigidBody2D;

// Canvas units per metre of the simulation: a 100-unit coin is a 1 m coin to Box2D, which keeps the
// screen's shapes in the 0.1 to 10 m range Box2D is tuned for.
inline constexpr float kCanvasUnitsPerMetre = 100.0f;

constexpr float CanvasToMetres(float canvasUnits) { return canvasUnits / kCanvasUnitsPerMetre; }
constexpr float MetresToCanvas(float metres) { return metres * kCanvasUnitsPerMetre; }

struct PhysicsSettings {
  Vec2 gravity{0.0f, 9.81f};     // metres per second squared; positive y points down the canvas
  float fixedStep = 1.0f / 60.0f;  // seconds of simulated time per step
  int maxStepsPerFrame = 5;      // a long frame runs at most this many steps and drops the rest
  int velocityIterations = 8;
  int positionIterations = 3;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {});
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  const PhysicsSettings& Settings() const;
  // Gravity in metres per second squared (y down); takes effect from the next step.
  void SetGravity(Vec2 gravity);

  // Adds `deltaSeconds` of scaled time and runs every whole fixed step it completes, each followed
  // by the delivery of its trigger contacts. Bodies and colliders made since the last call join the
  // world first. Called by the main loop.
  void Advance(float deltaSeconds);
  // Runs exactly one fixed step and delivers its trigger contacts (tests and benchmarks).
  void Step();

  // Fixed steps run since the world was made.
  std::int64_t StepCount() const;
  // Bodies in the simulation now (including the static bodies of colliders that have no RigidBody2D).
  int BodyCount() const;

  // For the engine's own components: they join and leave the world when they become active and
  // inactive; a joining one is built into the simulation at the next Advance or Step.
  void Join(RigidBody2D& body);
  void Leave(RigidBody2D& body);
  void Join(Collider2D& collider);
  void Leave(Collider2D& collider);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brisk::engine
