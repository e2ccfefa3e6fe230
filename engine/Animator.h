#pragma once
// A small state machine that animates its object: each state names the pose it tweens to (any of
// local position, scale, rotation and the alpha of the object's FadeGroup), and transitions move
// between states when a named boolean parameter takes a value.
//
//   auto& animator = slot.AddComponent<Animator>();
//   animator.AddState({.name = "Idle", .pose = {.position = Vec2{0, 0}, .scale = Vec2{1, 1}}});
//   animator.AddState({.name = "Fly", .pose = {.position = Vec2{0, -140}, .scale = Vec2{1.4f, 1.4f}},
//                      .duration = 0.35f});
//   animator.AddTransition({.from = "Idle", .to = "Fly", .parameter = "isRewardFly", .value = true});
//   animator.AddTransition({.from = "Fly", .to = "Idle", .parameter = "isRewardFly", .value = false});
//   animator.SetBool("isRewardFly", true);   // the tween to "Fly" starts in the next Update
//
// The first state added is the entry state, entered at the animator's set-up step. Entering a
// state tweens from wherever the object is then, over the state's duration in scaled seconds (so a
// time scale of 0 holds the tween); the last frame sets the pose's values exactly. Each Update takes
// at most one transition: the first one, in the order added, that leaves the current state and
// whose parameter has its value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Geometry.h"

namespace brisk::engine {

class FadeGroup;

// The values a state tweens to; those left empty are not animated by it.
struct AnimatorPose {
  std::optional<Vec2> position = std::nullopt;  // local position, parent units
  std::optional<Vec2> scale = std::nullopt;
  std::optional<float> rotation = std::nullopt;  // degrees, clockwise
  std::optional<float> alpha = std::nullopt;  // of the object's FadeGroup (added when the first state needs it)
};

struct AnimatorState {
  std::string name;
  AnimatorPose pose;
  float duration = 0.25f;  // seconds; 0 jumps to the pose
  Easing easing = Easing::kEaseOut;
};

struct AnimatorTransition {
  std::string from;       // the state it leaves; empty: any state but `to`
  std::string to;
  std::string parameter;  // the boolean parameter it waits for
  bool value = true;      // the value that fires it
};

class Animator : public Component {
 public:
  void AddState(AnimatorState state);
  void AddTransition(AnimatorTransition transition);

  // Sets a boolean parameter (an unknown name is made); transitions see it in the next Update.
  void SetBool(std::string_view name, bool value);
  // A parameter's value; false for one never set.
  bool GetBool(std::string_view name) const;

  // The state entered last (empty before the set-up step).
  const std::string& CurrentState() const;
  // Whether the current state's tween is still running.
  bool IsTweening() const { return tweening_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Parameter {
    std::string name;
    bool value = false;
  };
  struct PoseValues {
    Vec2 position;
    Vec2 scale;
    float rotation = 0.0f;
    float alpha = 1.0f;
  };

  void Enter(std::size_t state);
  void Apply(float progress);
  PoseValues Current() const;
  const AnimatorTransition* FiringTransition() const;

  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<Parameter> parameters_;
  std::optional<std::size_t> current_;
  PoseValues from_;
  float elapsed_ = 0.0f;
  bool tweening_ = false;
  FadeGroup* fade_ = nullptr;
};

}  // namespace brisk::engine
