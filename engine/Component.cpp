/*
 * Links a component to the engine by forwarding its calls through the owning object to the
 * application, the object world or the routine scheduler. Those calls follow object_, which
 * GameObject::Attach sets, so a component's constructor cannot use them.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/detail/RoutineScheduler.h"
#include "engine/detail/World.h"

namespace brisk::engine {

RectTransform& Component::Rect() const { return object_->Rect(); }

Application& Component::App() const { return object_->App(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  App().ObjectWorld().RefreshComponent(*this);
}

RoutineHandle Component::StartFrame(detail::StartableFrame frame) {
  // Awake may start routines, so this asks the object rather than the OnEnable state.
  if (destroyed_ || !enabled_ || !object_->ActiveInHierarchy()) {
    App().Log(LogLevel::kWarning, "Routine not started: " + object_->Path() + " is inactive");
    // StartCoroutine has already released the frame from its Routine, so it must be destroyed here
    // or it would leak.
    if (frame.frame) frame.frame.destroy();
    return {};
  }
  return App().Routines().Start(frame, this);
}

void Component::Update() {
  noUpdate_ = true;
  SyncFrameWork();
}

void Component::SyncFrameWork() { App().ObjectWorld().SyncFrameWork(*this); }

WorkerPool& Component::Workers() const { return App().Workers(); }

void Component::StopAllCoroutines() { App().Routines().StopOwnedBy(this); }

// The name is worked out once and cached, so the returned view lives as long as the component;
// "brisk::engine::Button" is cut to "Button".
std::string_view Component::TypeName() const {
  if (typeName_.empty()) {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled != nullptr) ? demangled : mangled;
    // The demangler allocates its result with malloc; freeing null after a failure is harmless.
    std::free(demangled);
    const auto cut = full.rfind("::");
    typeName_ = cut == std::string::npos ? full : full.substr(cut + 2);
  }
  return typeName_;
}

}  // namespace brisk::engine
