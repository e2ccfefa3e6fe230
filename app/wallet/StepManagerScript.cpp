/*
 * Mirrors the step service's kept count into stepCount. Awake settles which tracker is the live
 * one, Start subscribes and seeds the count, and OnStep overwrites it with each report rather than
 * adding to it. ClearCount resets service and field together.
 */
#include "app/wallet/StepManagerScript.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "app/core/AppContext.h"
#include "app/core/SettingsKeys.h"
#include "engine/Application.h"
#include "engine/GameObject.h"

namespace brisk::app::wallet {

engine::ComponentHandle<StepManagerScript> StepManagerScript::instance;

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
  // Keeps a duplicate turned away in Awake from subscribing too, should its Start still run.
  if (instance.Get() != this) return;
  platform::StepCounter& counter = context_.StepCounter();
  pedometer = counter.SubscribeKept([this](int steps, double distance) { OnStep(steps, distance); });
  // Capped before the cast, so a kept count beyond the int range shows as the int maximum instead
  // of wrapping.
  OnStep(static_cast<int>(std::min<std::int64_t>(counter.KeptSteps(), std::numeric_limits<int>::max())), 0.0);
}

void StepManagerScript::OnStep(int steps, double /*distance*/) {
  stepCount = steps;
  context_.Log().Log("StepTaken" + std::to_string(steps));
}

void StepManagerScript::ClearCount() {
  context_.StepCounter().ClearKept();
  stepCount = 0;
}

void StepManagerScript::EndPedometer() {
  if (!pedometer) return;
  context_.StepCounter().EndSubscription(pedometer);
  // Emptied so that a later call returns early: disable, quit and the destructor can each get
  // here.
  pedometer = {};
}

engine::Template MakeStepManagerTemplate(AppContext& context) {
  return engine::Template{"StepManager", [&context](engine::GameObject& root) {
                            root.AddComponent<StepManagerScript>(context);
                          }};
}

void ResumeStepCounting(AppContext& context) {
  if (context.Settings().GetInt(keys::StepCountingStarted) != 1) return;
  context.Engine().Instantiate(MakeStepManagerTemplate(context));
}

}  // namespace brisk::app::wallet
