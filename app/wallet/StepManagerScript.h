#pragma once
// The step tracker: counts the steps the phone's step-counter service reports from the moment the
// tracker started. One tracker lives at a time; it survives every screen change and ends only
// when a conversion replaces it (CounterManager) or the app ends. The count is never stored.
//
//   engine::GameObject& tracker = app.Instantiate(MakeStepManagerTemplate(context));
//   // named "StepManager(Clone)"; found from any screen by that name
//   tracker.GetComponent<StepManagerScript>()->stepCount;   // 0 at once, then the reports

#include <string_view>

#include "engine/Component.h"
#include "engine/ObjectHandle.h"
#include "engine/Template.h"
#include "platform/StepCounter.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

// The live tracker's object name.
inline constexpr std::string_view kStepManagerObject = "StepManager(Clone)";

class StepManagerScript : public engine::Component {
 public:
  // `context` outlives the tracker.
  explicit StepManagerScript(AppContext& context) : context_(context) {}
  ~StepManagerScript() override;

  // Steps counted since this tracker started.
  int stepCount = 0;

  // The service's report: `steps` since the subscription began; `distance` is not used.
  void OnStep(int steps, double distance);

  // The one live tracker, or null (none started, or it was destroyed). Main loop.
  static StepManagerScript* Instance() { return instance.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override { EndPedometer(); }
  void OnApplicationQuit() override { EndPedometer(); }

 private:
  void EndPedometer();

  AppContext& context_;
  platform::StepSubscription pedometer;
  static engine::ComponentHandle<StepManagerScript> instance;
};

// The template trackers are made from: a root object carrying a StepManagerScript, named
// "StepManager(Clone)" when instantiated.
engine::Template MakeStepManagerTemplate(AppContext& context);

}  // namespace brisk::app::wallet
