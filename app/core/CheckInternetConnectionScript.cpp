#include "app/core/CheckInternetConnectionScript.h"

#include <vector>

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
    time.SetTimeScale(1.0f);
    if (ThisGB != nullptr) ThisGB->SetActive(false);
  } else {
    if (ThisGB != nullptr) {
      ThisGB->SetActive(true);
      BringPanelToFront();
    }
    time.SetTimeScale(0.0f);
  }
}

void CheckInternetConnectionScript::BringPanelToFront() {
  // Later roots are drawn over earlier ones and take the pointer first, and every screen loaded
  // after the overlay adds its roots behind it: the panel moves to the last root while it shows.
  const std::vector<engine::GameObject*> roots = App().Roots();
  if (roots.empty() || roots.back() == ThisGB) return;
  ThisGB->SetParent(&Object());
  App().DontDestroyOnLoad(*ThisGB);  // makes it a root again, the last one
}

void CheckInternetConnectionScript::OnDestroy() {
  if (instance == this) instance = nullptr;
  // Once moved to the front the panel is a root of its own, no longer freed with this object.
  if (ThisGB != nullptr && !ThisGB->IsDestroyed()) App().Destroy(*ThisGB);
}

}  // namespace brisk::app
