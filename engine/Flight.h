#pragma once
// Carries its object from where it stands to `to` and then destroys it: a reward's "+5 coins"
// flying to the wallet's total. It starts a little large, eases along, shrinks as it nears the
// end and fades out on arrival. With fadeOnly set, for players who asked for less motion, the
// object stays where it is and only fades in and out.
//
//   GameObject& label = ...;                     // a root, placed at the reward
//   auto& flight = label.AddComponent<Flight>();
//   flight.to = totalCentre;                     // in the same units as label.Rect().position
//
// It runs on real (unscaled) seconds and takes no input.

#include <functional>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace brisk::engine {

class FadeGroup;

class Flight : public Component {
 public:
  Vec2 to;  // the end point, in the object's parent's units (as Rect().position)
  float seconds = 0.75f;
  bool fadeOnly = false;
  // Called once the object arrived, just before it is destroyed. May be empty.
  std::function<void()> arrived;

  // The share of the way done, 0 to 1.
  float Progress() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  Vec2 from_;
  float elapsed_ = 0.0f;
  FadeGroup* fade_ = nullptr;
};

}  // namespace brisk::engine
