#pragma once
// How a popup, a dialog or a banner comes and goes: Show switches its object on and plays a short
// entrance from a smaller, fainter or displaced pose to the pose the builder gave it; Hide plays
// the way out and then switches the object off (or hands it to `hidden`, which may destroy it).
// With fadeOnly set, for players who asked for less motion, both only fade.
//
//   auto& appearance = popup.AddComponent<Appearance>();
//   appearance.motion = AppearanceMotion::kPop;
//   appearance.Show();             // from the next frame on it grows and fades in
//   appearance.Hide();             // fades and shrinks, then popup.SetActive(false)
//
// It runs on real (unscaled) seconds, so a popup still moves while the game time stands still. A
// leaving object takes no input. Costs a frame nothing at rest.

#include <functional>

#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/RectTransform.h"

namespace brisk::engine {

class FadeGroup;

enum class AppearanceMotion {
  kPop,        // grows from a little smaller, fading in; shrinks a little, fading out
  kSlideDown,  // drops in from above its place, fading in; rises out, fading out
  kFade,       // fades in and out in place
};

class Appearance : public Component {
 public:
  AppearanceMotion motion = AppearanceMotion::kPop;
  // Every motion becomes a fade.
  bool fadeOnly = false;
  float enterSeconds = 0.22f;
  float leaveSeconds = 0.16f;
  // How far above its place a sliding object starts, in its parent's units.
  float slideDistance = 140.0f;
  // The part that grows or slides, when not the whole object: a dialog's card over its scrim,
  // which only fades. Set it before the first Show or Hide; it must live in the object's subtree.
  GameObject* moving = nullptr;

  // Switches the object on and plays the entrance; a leaving object turns back from where it is.
  void Show();
  // Plays the way out, then switches the object off, or calls `hidden` instead when given. An
  // object that is off is done at once; one already on its way out goes on as it was.
  void Hide(std::function<void()> hidden = {});
  // Whether an entrance or an exit is playing.
  bool Moving() const { return phase_ != Phase::kAtRest; }
  bool Leaving() const { return phase_ == Phase::kLeaving; }

 protected:
  void Update() override;

 private:
  enum class Phase { kAtRest, kEntering, kLeaving };
  struct Pose {
    Vec2 position;
    Vec2 scale{1.0f, 1.0f};
    float alpha = 1.0f;
  };

  // The pose the builder gave the object, taken the first time it is shown or hidden.
  void TakeRestPose();
  // Where the entrance starts and the exit ends.
  Pose AwayPose() const;
  void Apply(const Pose& pose);
  Pose Now();
  RectTransform& MovingRect();
  void Finish();

  bool hasRestPose_ = false;
  Pose rest_;
  Pose from_;
  Phase phase_ = Phase::kAtRest;
  float elapsed_ = 0.0f;
  std::function<void()> hidden_;
  FadeGroup* fade_ = nullptr;
};

}  // namespace brisk::engine
