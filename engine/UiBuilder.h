#pragma once
// Shorthands for screen builders and templates: each makes a child object of `parent` named
// `name` carrying one control, and returns the control. The new object fills its parent; set its
// place with control.Rect().Place(...) or Stretch(...). Everything returned is owned by the tree.

#include <string>

#include "engine/Button.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"
#include "engine/Panel.h"
#include "engine/Scrollbar.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/VerticalList.h"

namespace brisk::engine::ui {

Panel& AddPanel(GameObject& parent, std::string name, Colour colour, float cornerRadius = 0.0f);
Label& AddLabel(GameObject& parent, std::string name, std::string text, float fontSize = 48.0f,
                Colour colour = colours::kWhite);
// A button with a centred caption Label on a child named "Text".
Button& AddButton(GameObject& parent, std::string name, std::string caption, float fontSize = 48.0f);
TextInput& AddTextInput(GameObject& parent, std::string name, std::string placeholder, bool password = false);
// A toggle whose box is the left, square part of its rectangle, with a caption Label on a child
// named "Label" to the right of the box.
Toggle& AddToggle(GameObject& parent, std::string name, std::string caption, bool isOn = false,
                  float fontSize = 44.0f);
ImageView& AddImage(GameObject& parent, std::string name, platform::ImagePtr image = nullptr);
VerticalList& AddVerticalList(GameObject& parent, std::string name, float spacing = 20.0f);
Scrollbar& AddScrollbar(GameObject& parent, std::string name);

}  // namespace brisk::engine::ui
