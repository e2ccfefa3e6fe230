/*
 * Keeps game objects and a Box2D world in agreement, one fixed step at a time. Components register
 * through Join, which only lists them in most cases; BuildJoined later creates their Box2D bodies
 * and fixtures. RunStep then pushes moves made by code into the bodies, steps the world, writes
 * dynamic bodies back to their objects and hands queued sensor contacts to receivers, in that
 * order. The synced centre and rotation kept for a body tell a move by code from the simulation's
 * own.
 */
#include "engine/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/ObjectHandle.h"
#include "engine/RigidBody2D.h"

namespace brisk::engine {
namespace {

// A code move smaller than this (canvas units) is rounding from the last write-back, not a move.
constexpr float kMoveTolerance = 0.001f;
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

// No axis is flipped, since both sides let y grow downward; 250 canvas units become 2.5 m.
b2Vec2 ToMetres(Vec2 canvas) { return {CanvasToMetres(canvas.x), CanvasToMetres(canvas.y)}; }
Vec2 ToCanvas(const b2Vec2& metres) { return {MetresToCanvas(metres.x), MetresToCanvas(metres.y)}; }

b2BodyType ToBox2d(BodyType type) {
  switch (type) {
    case BodyType::kStatic: return b2_staticBody;
    case BodyType::kKinematic: return b2_kinematicBody;
    case BodyType::kDynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}

// Bodies are positioned by the rectangle's centre, not its pivot, so both sync directions must use
// this same point.
Vec2 CentreOf(const GameObject& object) { return object.WorldRect().Centre(); }

// Each axis is tested alone: a shift of 0.0005 units on both counts as still, while 0.002 on
// either counts as a move.
bool Moved(Vec2 now, Vec2 synced) {
  return std::abs(now.x - synced.x) > kMoveTolerance || std::abs(now.y - synced.y) > kMoveTolerance;
}

// Relies on each fixture's user data holding the address of its Collider2D.
Collider2D* ColliderOf(b2Fixture& fixture) {
  return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

}  // namespace

class PhysicsWorld::Impl final : public b2ContactListener {
 public:
  explicit Impl(PhysicsSettings physicsSettings)
      : settings(physicsSettings), world({physicsSettings.gravity.x, physicsSettings.gravity.y}) {
    world.SetContactListener(this);
  }

  // The static body a collider without a RigidBody2D sits on.
  struct LoneBody {
    b2Body* body = nullptr;
    Vec2 syncedCentre;
  };

  PhysicsSettings settings;
  b2World world;
  // Scaled seconds not yet simulated. It never goes negative, and is below one fixed step when
  // Advance returns.
  double pendingTime = 0.0;
  std::int64_t steps = 0;
  // Neither list owns its components: Join adds the pointer and Leave must remove it before the
  // component dies.
  std::vector<RigidBody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::unordered_map<Collider2D*, LoneBody> loneBodies;
  // Set when something may lack a body or fixture, so that steps with nothing new skip both lists.
  bool joinsPending = false;

  struct TriggerContact {
    ComponentHandle<Collider2D> a;
    ComponentHandle<Collider2D> b;
  };
  // Handles rather than raw pointers, because an earlier receiver may destroy a collider that a
  // later pair names.
  std::vector<TriggerContact> contacts;

  // Box2D calls this inside Step with its world locked: only remember the pair.
  void BeginContact(b2Contact* contact) override {
    b2Fixture& a = *contact->GetFixtureA();
    b2Fixture& b = *contact->GetFixtureB();
    // Pairs of two solid fixtures are left to Box2D's collision response; one sensor in the pair
    // is enough to queue it.
    if (!a.IsSensor() && !b.IsSensor()) return;
    contacts.push_back({ComponentHandle<Collider2D>(*ColliderOf(a)), ComponentHandle<Collider2D>(*ColliderOf(b))});
  }

  // Bodies go first because BuildBody also attaches the colliders on its object. The second loop
  // then finds only colliders that still have no fixture.
  void BuildJoined() {
    if (!joinsPending) return;
    joinsPending = false;
    for (RigidBody2D* body : bodies) {
      if (body->body_ == nullptr) BuildBody(*body);
    }
    for (Collider2D* collider : colliders) {
      if (collider->fixture_ == nullptr) BuildLone(*collider);
    }
  }

  void BuildBody(RigidBody2D& component) {
    GameObject& object = component.Object();
    b2BodyDef definition;
    definition.type = ToBox2d(component.Type());
    const Vec2 centre = CentreOf(object);
    definition.position = ToMetres(centre);
    // Box2D takes radians: a rotation of 90 degrees becomes about 1.571.
    definition.angle = object.Rect().rotation / kDegreesPerRadian;
    definition.gravityScale = component.gravityScale;
    definition.fixedRotation = component.fixedRotation;
    definition.linearDamping = component.linearDamping;
    b2Body* body = world.CreateBody(&definition);
    component.body_ = body;
    // Recording the starting pose keeps FollowCodeMoves from taking it for a move by code.
    component.syncedCentre_ = centre;
    component.syncedRotation_ = object.Rect().rotation;
    const Vec2 scale = object.ComputeWorldTransform().scale;
    for (const auto& owned : object.Components()) {
      auto* collider = dynamic_cast<Collider2D*>(owned.get());
      if (collider == nullptr || !collider->IsActiveAndEnabled()) continue;
      // A collider that stood alone until now gives up its static body first. Doing this after
      // AttachTo would clear the new fixture pointer and leave two shapes in the world.
      DropLoneBody(*collider);
      collider->fixture_ = collider->AttachTo(*body, centre, scale);
    }
  }

  void BuildLone(Collider2D& collider) {
    GameObject& object = collider.Object();
    auto* owner = object.GetComponent<RigidBody2D>();
    if (owner != nullptr && owner->IsActiveAndEnabled()) return;  // joins with its body
    b2BodyDef definition;
    definition.type = b2_staticBody;
    const Vec2 centre = CentreOf(object);
    definition.position = ToMetres(centre);
    b2Body* body = world.CreateBody(&definition);
    collider.fixture_ = collider.AttachTo(*body, centre, object.ComputeWorldTransform().scale);
    loneBodies[&collider] = {body, centre};
  }

  // Destroying a Box2D body frees its fixtures too, so the collider's pointer is cleared with it.
  // Colliders without a lone body are left untouched.
  void DropLoneBody(Collider2D& collider) {
    const auto it = loneBodies.find(&collider);
    if (it == loneBodies.end()) return;
    world.DestroyBody(it->second.body);
    loneBodies.erase(it);
    collider.fixture_ = nullptr;
  }

  // Objects the game moved since the last step take their bodies along.
  void FollowCodeMoves() {
    for (RigidBody2D* component : bodies) {
      b2Body* body = component->body_;
      if (body == nullptr) continue;
      const GameObject& object = component->Object();
      const Vec2 centre = CentreOf(object);
      const float rotation = object.Rect().rotation;
      // Rotation is compared exactly, as the synced value is a plain copy of the object's own.
      if (!Moved(centre, component->syncedCentre_) && rotation == component->syncedRotation_) continue;
      body->SetTransform(ToMetres(centre), rotation / kDegreesPerRadian);
      // SetTransform does not wake a sleeping body, which would otherwise hang where it was put
      // instead of falling.
      body->SetAwake(true);
      component->syncedCentre_ = centre;
      component->syncedRotation_ = rotation;
    }
    for (auto& [collider, lone] : loneBodies) {
      const Vec2 centre = CentreOf(collider->Object());
      if (!Moved(centre, lone.syncedCentre)) continue;
      lone.body->SetTransform(ToMetres(centre), 0.0f);
      lone.syncedCentre = centre;
    }
  }

  // Dynamic bodies move their objects: the position in the parent's units, the angle as rotation.
  void WriteBackDynamic() {
    // Adds the distance travelled rather than setting a position, so anchors and pivot need no
    // inverse layout. With a parent scale of 2, a body that moved 10 canvas units adds 5 to the
    // local position. The centre is then read back from the layout, so its rounding is not
    // mistaken for a move.
    for (RigidBody2D* component : bodies) {
      b2Body* body = component->body_;
      if (body == nullptr || body->GetType() != b2_dynamicBody || !body->IsAwake()) continue;
      GameObject& object = component->Object();
      const Vec2 moved = ToCanvas(body->GetPosition()) - component->syncedCentre_;
      const Vec2 parentScale = object.Parent() ? object.Parent()->ComputeWorldTransform().scale : Vec2{1.0f, 1.0f};
      object.Rect().position.x += moved.x / parentScale.x;
      object.Rect().position.y += moved.y / parentScale.y;
      component->syncedCentre_ = CentreOf(object);
      if (!component->fixedRotation) {
        object.Rect().rotation = body->GetAngle() * kDegreesPerRadian;
        component->syncedRotation_ = object.Rect().rotation;
      }
    }
  }

  void DeliverContacts() {
    // The queue is emptied before any receiver runs, so contacts queued from here on wait for the
    // next delivery.
    std::vector<TriggerContact> began = std::move(contacts);
    contacts.clear();
    for (const TriggerContact& contact : began) {
      Deliver(contact.a, contact.b);
      Deliver(contact.b, contact.a);
    }
  }

  // Tells the receivers on `self`'s object that `other` was met, unless either side has gone since.
  static void Deliver(const ComponentHandle<Collider2D>& self, const ComponentHandle<Collider2D>& other) {
    const auto live = [](const ComponentHandle<Collider2D>& c) { return c.Get() != nullptr && c->IsActiveAndEnabled(); };
    if (!live(self) || !live(other)) return;
    const auto& components = self->Object().Components();
    // Goes by index and tests both handles again before each callback, since a receiver may add
    // components or deactivate either collider.
    for (std::size_t i = 0; i < components.size() && live(self) && live(other); ++i) {
      Component* component = components[i].get();
      auto* receiver = dynamic_cast<TriggerReceiver2D*>(component);
      if (receiver != nullptr && component->IsActiveAndEnabled()) receiver->OnTriggerEnter2D(*other);
    }
  }

  // Code moves must reach the bodies before the step, or the write-back would measure from an
  // outdated centre. Contacts come last so that receivers see the objects where this step left
  // them.
  void RunStep() {
    BuildJoined();
    FollowCodeMoves();
    world.Step(settings.fixedStep, settings.velocityIterations, settings.positionIterations);
    ++steps;
    WriteBackDynamic();
    DeliverContacts();
  }
};

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not point into it.
  for (RigidBody2D* body : impl_->bodies) body->body_ = nullptr;
  for (Collider2D* collider : impl_->colliders) collider->fixture_ = nullptr;
}

const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(Vec2 gravity) {
  impl_->settings.gravity = gravity;
  impl_->world.SetGravity({gravity.x, gravity.y});
}

void PhysicsWorld::Advance(float deltaSeconds) {
  // Also done when no step is due, so new components enter the world even while time stands still.
  impl_->BuildJoined();
  const double step = impl_->settings.fixedStep;
  // Frame times are floats: a frame of exactly one step must not come out a hair short.
  constexpr double kSlack = 1e-6;
  // A negative frame time counts as zero.
  impl_->pendingTime += std::max(0.0f, deltaSeconds);
  int run = 0;
  while (impl_->pendingTime + kSlack >= step && run < impl_->settings.maxStepsPerFrame) {
    impl_->RunStep();
    // The slack can let a step run with slightly too little time saved up, hence the floor at
    // zero.
    impl_->pendingTime = std::max(0.0, impl_->pendingTime - step);
    ++run;
  }
  // Whatever a long frame could not run is dropped, so the game slows down instead of spiralling.
  if (impl_->pendingTime >= step) impl_->pendingTime = std::fmod(impl_->pendingTime, step);
}

// Leaves the time saved up by Advance as it is.
void PhysicsWorld::Step() { impl_->RunStep(); }

std::int64_t PhysicsWorld::StepCount() const { return impl_->steps; }

int PhysicsWorld::BodyCount() const { return impl_->world.GetBodyCount(); }

void PhysicsWorld::Join(RigidBody2D& body) {
  impl_->bodies.push_back(&body);
  impl_->joinsPending = true;
}

// Fixture pointers must be cleared before DestroyBody, which frees the fixtures that GetBody is
// asked on. The pending flag lets BuildLone give the remaining colliders static bodies.
void PhysicsWorld::Leave(RigidBody2D& component) {
  auto& bodies = impl_->bodies;
  bodies.erase(std::remove(bodies.begin(), bodies.end(), &component), bodies.end());
  if (b2Body* body = component.body_) {
    // Its colliders lose their shapes with it; any that stay active become static shapes.
    for (Collider2D* collider : impl_->colliders) {
      if (collider->fixture_ != nullptr && collider->fixture_->GetBody() == body) {
        collider->fixture_ = nullptr;
        impl_->joinsPending = true;
      }
    }
    impl_->world.DestroyBody(body);
    component.body_ = nullptr;
  }
}

void PhysicsWorld::Join(Collider2D& collider) {
  impl_->colliders.push_back(&collider);
  impl_->joinsPending = true;
  // A collider added to a body that is already simulated joins that body.
  auto* owner = collider.Object().GetComponent<RigidBody2D>();
  if (owner != nullptr && owner->body_ != nullptr) {
    const GameObject& object = collider.Object();
    // Attached around the last synced centre, which matches where the body is now; if code has
    // moved the object since, FollowCodeMoves shifts body and shape together.
    collider.fixture_ = collider.AttachTo(*owner->body_, owner->syncedCentre_, object.ComputeWorldTransform().scale);
  }
}

void PhysicsWorld::Leave(Collider2D& collider) {
  auto& colliders = impl_->colliders;
  colliders.erase(std::remove(colliders.begin(), colliders.end(), &collider), colliders.end());
  // A lone collider takes its whole static body along; one on a shared body removes just its own
  // fixture.
  if (impl_->loneBodies.count(&collider) != 0) {
    impl_->DropLoneBody(collider);
  } else if (b2Fixture* fixture = collider.fixture_) {
    fixture->GetBody()->DestroyFixture(fixture);
    collider.fixture_ = nullptr;
  }
  // Contacts already queued for it are skipped at delivery: its handle reports it inactive.
}

}  // namespace brisk::engine
