#pragma once
// Turns its object about the axis facing the viewer, `speed` degrees per second of scaled time
// (the object's drawing turns; layout and input stay put).

#include "engine/Component.h"

namespace brisk::app {

class LoadingIconScript : public engine::Component {
 public:
  // Turn rate in degrees per second.
  float speed = 1.0f;

 protected:
  void Update() override;
};

}  // namespace brisk::app
