#pragma once
// A placeholder controller some screens carry; it does nothing.

#include "engine/Component.h"

namespace brisk::app {

class LoadUIInScene : public engine::Component {
 protected:
  void Start() override {}
  void Update() override {}
};

}  // namespace brisk::app
