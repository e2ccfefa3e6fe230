#pragma once
// The step tracker: shows the count the phone's step-counter service keeps for it, which goes on
// across restarts of the app as a phone's counter does (the service stores it, not the tracker).
// One tracker lives at a time; it survives every screen change and ends only when a conversion
// replaces it (CounterManager), which clears the kept count so that the fresh tracker counts from
// 0, or when the app ends, which keeps it. Once the player has started counting, every later start
// of the app makes the tracker at once (ResumeStepCounting).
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

  // Steps counted and not yet claimed: the service's kept count.
  int stepCount = 0;

  // The service's report: the kept count; `distance` is not used.
  void OnStep(int steps, double distance);
  // The counted steps were claimed and paid: the service's kept count goes back to 0. Main loop.
  void ClearCount();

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

// At the app's start, once its first screen is loaded: makes the tracker when the player has
// started counting on this phone before (the settings' "StepCountingStarted").
void ResumeStepCounting(AppContext& context);

}  // namespace brisk::app::wallet
