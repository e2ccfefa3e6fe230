/*
 * Awake settles which tracker lives, Start subscribes it to the step service, OnStep stores each
 * report, and EndPedometer closes the subscription on disable, quit or destruction.
 */
#include "app/wallet/StepManagerScript.h"

#include <string>

#include "app/core/AppContext.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

engine::ComponentHandle<StepManagerScript> StepManagerScript::instance;

// The subscription's callback holds `this`, so it has to end before the tracker is gone.
StepManagerScript::~StepManagerScript() { EndPedometer(); }

void StepManagerScript::Awake() {
  StepManagerScript* live = instance.Get();
  if (live == nullptr) {
    instance = engine::ComponentHandle<StepManagerScript>(*this);
  } else if (live != this) {
    App().Destroy(Object());
    return;
  }
  App().DontDestroyOnLoad(Object());
}

void StepManagerScript::Start() {
  // A duplicate has only asked for its destruction in Awake; this check keeps it from subscribing
  // if Start still runs.
  if (instance.Get() != this) return;
  pedometer = context_.StepCounter().Subscribe([this](int steps, double distance) { OnStep(steps, distance); });
  OnStep(0, 0.0);
}

void StepManagerScript::OnStep(int steps, double /*distance*/) {
  // Reports are running totals, so they replace the count: 5 and then 8 gives 8, not 13.
  stepCount = steps;
  context_.Log().Log("StepTaken" + std::to_string(steps));
}

void StepManagerScript::EndPedometer() {
  if (!pedometer) return;
  context_.StepCounter().EndSubscription(pedometer);
  // Clearing the handle turns later calls into no-ops, as several paths can end the same
  // subscription.
  pedometer = {};
}

engine::Template MakeStepManagerTemplate(AppContext& context) {
  return engine::Template{"StepManager", [&context](engine::GameObject& root) {
                            root.AddComponent<StepManagerScript>(context);
                          }};
}

}  // namespace brisk::app::wallet
