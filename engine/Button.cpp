/*
 * Finds a push button's caption, runs its click handler and paints its background; clicking and
 * drawing both consult IsInteractable, so a button that shows its disabled colour also ignores
 * clicks.
 */
#include "engine/Button.h"

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Renderer.h"

namespace brisk::engine {

Label* Button::Caption() const {
  for (GameObject* child : Object().Children()) {
    if (auto* label = child->GetComponentInChildren<Label>(true)) return label;
  }
  return nullptr;
}

void Button::Click() {
  if (!IsInteractable() || !onClick) return;
  // A copy: the handler may replace onClick or destroy this button.
  const auto action = onClick;
  action();
}

void Button::Draw(const DrawContext& context) {
  const Colour colour = !IsInteractable() ? disabledColour : IsPressed() ? pressedColour : normalColour;
  // A fully transparent state colour paints nothing, yet the button still takes clicks.
  if (colour.a == 0) return;
  context.renderer.FillRect(context.rect, colour.Faded(context.alpha), cornerRadius * context.transform.scale.y,
                            context.rotation);
}

}  // namespace brisk::engine
