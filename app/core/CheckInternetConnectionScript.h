#pragma once
// The no-internet overlay: one for the whole run. Each frame it asks the device's reachability;
// offline it shows its panel (which blocks input) and freezes scaled time, online it hides the
// panel and lets time run again.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/Reachability.h"

namespace brisk::app {

class CheckInternetConnectionScript : public engine::Component {
 public:
  // `reachability` must outlive the component.
  explicit CheckInternetConnectionScript(platform::NetworkReachability& reachability)
      : reachability_(reachability) {}

  // The overlay panel shown while offline. Non-owning.
  engine::GameObject* ThisGB = nullptr;

  // The one live overlay controller, or null before the first one started (or after it was destroyed).
  static CheckInternetConnectionScript* instance;

 protected:
  // Becomes `instance` and survives screen loads; a second overlay destroys its own object.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::NetworkReachability& reachability_;
};

}  // namespace brisk::app
