// The animator: states entered on named boolean parameters, tweens that land on their values.

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/FadeGroup.h"

namespace brisk::engine {
namespace {

// Builds a two-state machine on one object and steps it by frames, reading the object's live
// position, scale, rotation and alpha after each stretch. Setting the boolean does not change
// state by itself: a later frame takes the matching transition and starts the tween. Frame counts
// stand for time at 60 frames a second, so 0.5 s is 30 frames and 0.2 s is 12.
constexpr Vec2 kHome{10.0f, 20.0f};
// Up is towards smaller y, so during the flight y lies between -117 and 20.
constexpr Vec2 kAway{10.0f, -117.0f};

// The reward slot's animation: idle at home, flying up and growing while "isRewardFly" holds.
Animator& AddFlyingAnimator(Application& app) {
  GameObject& slot = app.CreateObject("Slot");
  slot.Rect().position = kHome;
  auto& animator = slot.AddComponent<Animator>();
  // A pose leaves a channel alone with nullopt, so entering Idle keeps whatever rotation Fly left.
  animator.AddState({.name = "Idle", .pose = {.position = kHome, .scale = Vec2{1.0f, 1.0f}, .rotation = std::nullopt, .alpha = 1.0f},
                     .duration = 0.2f});
  animator.AddState({.name = "Fly",
                     .pose = {.position = kAway, .scale = Vec2{1.35f, 1.35f}, .rotation = 12.5f, .alpha = 0.3f},
                     .duration = 0.5f,
                     .easing = Easing::kEaseInOut});
  animator.AddTransition({.from = "Idle", .to = "Fly", .parameter = "isRewardFly", .value = true});
  animator.AddTransition({.from = "Fly", .to = "Idle", .parameter = "isRewardFly", .value = false});
  return animator;
}

TEST(Animator, ABooleanMovesBetweenStatesAndEachTweenEndsExactlyOnItsPose) {
  Application app;
  Animator& animator = AddFlyingAnimator(app);
  RectTransform& rect = animator.Object().Rect();
  auto* fade = animator.Object().GetComponent<FadeGroup>();
  ASSERT_NE(fade, nullptr);  // a state with alpha gives the object its fade group

  app.RunFrames(3);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  animator.SetBool("isRewardFly", true);
  EXPECT_TRUE(animator.GetBool("isRewardFly"));
  app.RunFrame();
  EXPECT_EQ(animator.CurrentState(), "Fly");
  app.RunFrames(15);  // half way: moving, not there yet
  EXPECT_TRUE(animator.IsTweening());
  EXPECT_GT(rect.position.y, kAway.y);
  EXPECT_LT(rect.position.y, kHome.y);

  // With the 16 frames before, this makes 46, past the 30 that Fly needs. The exact comparisons
  // hold because the tween ends on the pose itself, not near it.
  app.RunFrames(30);
  EXPECT_FALSE(animator.IsTweening());
  EXPECT_EQ(rect.position, kAway);
  EXPECT_EQ(rect.scale, (Vec2{1.35f, 1.35f}));
  EXPECT_EQ(rect.rotation, 12.5f);
  EXPECT_EQ(fade->alpha, 0.3f);

  animator.SetBool("isRewardFly", false);
  app.RunFrames(20);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  EXPECT_EQ(rect.position, kHome);
  EXPECT_EQ(rect.scale, (Vec2{1.0f, 1.0f}));
  EXPECT_EQ(rect.rotation, 12.5f);  // Idle does not animate rotation
  EXPECT_EQ(fade->alpha, 1.0f);
}

TEST(Animator, TweensHoldAtTimeScaleZeroAndUnknownParametersReadFalse) {
  Application app;
  Animator& animator = AddFlyingAnimator(app);
  EXPECT_FALSE(animator.GetBool("neverSet"));
  app.RunFrame();
  animator.SetBool("isRewardFly", true);
  app.RunFrames(5);
  // Copied by value: a reference would follow the rect, and the check below would compare the
  // position with itself.
  const Vec2 held = animator.Object().Rect().position;
  app.GetTime().SetTimeScale(0.0f);
  app.RunFrames(60);
  EXPECT_EQ(animator.Object().Rect().position, held);
  app.GetTime().SetTimeScale(1.0f);
  app.RunFrames(40);
  EXPECT_EQ(animator.Object().Rect().position, kAway);
}

}  // namespace
}  // namespace brisk::engine
