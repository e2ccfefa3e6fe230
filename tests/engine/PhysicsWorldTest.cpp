// The 2D physics world: fixed steps whatever the frame time, bodies that change type, canvas units
// mapped to metres, and trigger contacts delivered after the step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Collider2D.h"
#include "engine/RigidBody2D.h"

namespace brisk::engine {
namespace {

// Remembers the tags of the trigger areas its object met, and can act on the world when told.
class TagRecorder : public Component, public TriggerReceiver2D {
 public:
  std::vector<std::string> tags;
  std::function<void()> onEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    tags.push_back(other.tag);
    if (onEnter) onEnter();
  }
};

// A ball of 40 canvas units radius whose centre sits at `centre` on a full-canvas root.
RigidBody2D& AddBall(Application& app, Vec2 centre, BodyType type, GameObject* parent = nullptr) {
  GameObject& ball = app.CreateObject("Ball", parent);
  ball.Rect().Place(anchors::kTopLeft, anchors::kCentre, centre, {80.0f, 80.0f});
  auto& body = ball.AddComponent<RigidBody2D>(type);
  ball.AddComponent<CircleCollider2D>();
  return body;
}

Collider2D& AddArea(Application& app, std::string tag, RectF area, bool trigger = true) {
  GameObject& object = app.CreateObject(tag);
  object.Rect().Place(anchors::kTopLeft, {area.x, area.y}, {area.w, area.h});
  auto& box = object.AddComponent<BoxCollider2D>();
  box.isTrigger = trigger;
  box.tag = std::move(tag);
  return box;
}

Vec2 CentreOf(const Component& component) { return component.Object().WorldRect().Centre(); }

TEST(PhysicsWorld, StepsAreFixedWhateverTheFrameTimeAndStopAtTimeScaleZero) {
  const auto fallFor = [](float frameTime, int frames, float timeScale) {
    ApplicationOptions options;
    options.fixedFrameTime = frameTime;
    Application app(options);
    app.GetTime().SetTimeScale(timeScale);
    RigidBody2D& ball = AddBall(app, {500.0f, 300.0f}, BodyType::kDynamic);
    app.RunFrames(frames);
    return std::make_pair(CentreOf(ball), app.Physics().StepCount());
  };
  const auto [at60, steps60] = fallFor(1.0f / 60.0f, 60, 1.0f);
  const auto [at30, steps30] = fallFor(1.0f / 30.0f, 30, 1.0f);
  const auto [at120, steps120] = fallFor(1.0f / 120.0f, 120, 1.0f);
  EXPECT_EQ(steps60, 60);
  EXPECT_EQ(steps30, 60);
  EXPECT_EQ(steps120, 60);
  EXPECT_EQ(at60, at30);
  EXPECT_EQ(at60, at120);
  // One second of free fall at 9.81 m/s² is about 4.9 m, 490 canvas units (the step integrates a
  // little ahead of the exact curve).
  EXPECT_NEAR(at60.y - 300.0f, 490.0f, 10.0f);
  EXPECT_FLOAT_EQ(at60.x, 500.0f);

  const auto [frozen, frozenSteps] = fallFor(1.0f / 60.0f, 60, 0.0f);
  EXPECT_EQ(frozenSteps, 0);
  EXPECT_EQ(frozen, (Vec2{500.0f, 300.0f}));
}

TEST(PhysicsWorld, AKinematicBodyFollowsItsObjectAndFallsOnceSwitchedToDynamic) {
  Application app;
  // A container at half scale: the body moves the object in the container's own units.
  GameObject& container = app.CreateObject("Container");
  container.Rect().SetScale(0.5f);
  container.Rect().pivot = {0.0f, 0.0f};
  RigidBody2D& coin = AddBall(app, {400.0f, 200.0f}, BodyType::kKinematic, &container);
  app.RunFrames(30);
  EXPECT_EQ(coin.Object().Rect().position, (Vec2{400.0f, 200.0f}));  // gravity leaves it alone

  coin.Object().Rect().position.x += 100.0f;  // the game slides it
  app.RunFrame();
  coin.SetType(BodyType::kDynamic);
  app.RunFrames(60);
  const Vec2 local = coin.Object().Rect().position;
  EXPECT_FLOAT_EQ(local.x, 500.0f);
  // 490 canvas units of fall are 980 units of the half-scale container.
  EXPECT_NEAR(local.y - 200.0f, 980.0f, 20.0f);
  EXPECT_TRUE(coin.IsAwake());
}

TEST(PhysicsWorld, ABallComesToRestOnAStaticFloor) {
  Application app;
  RigidBody2D& ball = AddBall(app, {500.0f, 300.0f}, BodyType::kDynamic);
  AddArea(app, "Floor", {0.0f, 800.0f, 1125.0f, 40.0f}, false);
  app.RunFrames(300);
  EXPECT_NEAR(CentreOf(ball).y, 800.0f - 40.0f, 1.5f);
  EXPECT_EQ(app.Physics().BodyCount(), 2);
  app.Destroy(ball.Object());
  app.RunFrame();
  EXPECT_EQ(app.Physics().BodyCount(), 1);
}

TEST(PhysicsWorld, TriggersReportTheirTagAfterTheStepAndReceiversMayChangeTheWorld) {
  Application app;
  RigidBody2D& ball = AddBall(app, {500.0f, 300.0f}, BodyType::kDynamic);
  auto& recorder = ball.Object().AddComponent<TagRecorder>();
  AddArea(app, "Slot03", {400.0f, 700.0f, 200.0f, 200.0f});
  // Inside Box2D's callbacks the world is locked; delivered after the step, these are allowed.
  recorder.onEnter = [&] {
    AddBall(app, {100.0f, 100.0f}, BodyType::kDynamic);
    ball.SetType(BodyType::kStatic);
  };
  ASSERT_TRUE(app.RunUntil([&] { return !recorder.tags.empty(); }, {.maxFrames = 120}));
  EXPECT_EQ(recorder.tags, (std::vector<std::string>{"Slot03"}));
  app.RunFrames(2);
  EXPECT_EQ(app.Physics().BodyCount(), 3);
  EXPECT_EQ(recorder.tags.size(), 1u);  // entered once, whatever happens after
}

TEST(PhysicsWorld, ABodyStraddlingTwoTriggersHearsOfBothInTheSameStep) {
  Application app;
  RigidBody2D& ball = AddBall(app, {500.0f, 300.0f}, BodyType::kDynamic);
  auto& recorder = ball.Object().AddComponent<TagRecorder>();
  AddArea(app, "Slot01", {300.0f, 700.0f, 200.0f, 200.0f});
  AddArea(app, "Slot02", {500.0f, 700.0f, 200.0f, 200.0f});
  std::int64_t stepOfFirst = -1;
  recorder.onEnter = [&] {
    if (stepOfFirst < 0) stepOfFirst = app.Physics().StepCount();
    EXPECT_EQ(app.Physics().StepCount(), stepOfFirst);
  };
  app.RunFrames(90);
  ASSERT_EQ(recorder.tags.size(), 2u);
  EXPECT_NE(recorder.tags[0], recorder.tags[1]);
}

TEST(PhysicsWorld, AnInactiveColliderIsOutOfTheWorldAndQueuedContactsForItAreDropped) {
  Application app;
  RigidBody2D& ball = AddBall(app, {500.0f, 300.0f}, BodyType::kDynamic);
  auto& recorder = ball.Object().AddComponent<TagRecorder>();
  Collider2D& first = AddArea(app, "Slot01", {300.0f, 700.0f, 200.0f, 200.0f});
  Collider2D& second = AddArea(app, "Slot02", {500.0f, 700.0f, 200.0f, 200.0f});
  // Whichever is heard first hides the other before its queued contact is delivered.
  recorder.onEnter = [&] {
    for (Collider2D* area : {&first, &second}) {
      if (area->tag != recorder.tags.back()) area->Object().SetActive(false);
    }
  };
  app.RunFrames(90);
  EXPECT_EQ(recorder.tags.size(), 1u);
}

}  // namespace
}  // namespace brisk::engine
