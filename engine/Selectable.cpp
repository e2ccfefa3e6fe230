/*
 * Works out whether a control may respond, from its own switch and the objects above it, and
 * whether Input names it as pressed.
 */
#include "engine/Selectable.h"

#include "engine/Application.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"

namespace brisk::engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Starts at the control's own object, so a fade group beside it counts too.
  for (const GameObject* object = &Object(); object != nullptr; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      const auto* fade = dynamic_cast<const FadeGroup*>(component.get());
      if (fade != nullptr && fade->IsActiveAndEnabled() && !fade->interactable) return false;
    }
  }
  return true;
}

bool Selectable::IsPressed() const { return App().GetInput().PressedControl() == this; }

}  // namespace brisk::engine
