/*
 * Keeps one overlay object across screen loads and sets its panel and the time scale from the
 * device's reachability.
 */
#include "app/core/CheckInternetConnectionScript.h"

#include "engine/Application.h"

namespace brisk::app {

CheckInternetConnectionScript* CheckInternetConnectionScript::instance = nullptr;

void CheckInternetConnectionScript::Start() {
  if (instance == nullptr) {
    instance = this;
  } else if (instance != this) {
    App().Destroy(Object());
    return;
  }
  App().DontDestroyOnLoad(Object());
}

void CheckInternetConnectionScript::Update() {
  engine::Time& time = App().GetTime();
  if (reachability_.Current() != platform::Reachability::NotReachable) {
    // Written on each online update, so a time scale set elsewhere does not last.
    time.SetTimeScale(1.0f);
    if (ThisGB != nullptr) ThisGB->SetActive(false);
  } else {
    if (ThisGB != nullptr) ThisGB->SetActive(true);
    time.SetTimeScale(0.0f);
  }
}

void CheckInternetConnectionScript::OnDestroy() {
  // A duplicate being destroyed must not clear the first overlay's registration.
  if (instance == this) instance = nullptr;
}

}  // namespace brisk::app
