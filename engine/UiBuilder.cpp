/*
 * Builds ready-made controls by adding a named child to the parent, attaching a component and
 * returning a reference to that component. The text and image arguments are taken by value and
 * moved on into the new objects. Button and toggle captions go through AddLabel, which gives them
 * a child object of their own.
 */
#include "engine/UiBuilder.h"

namespace brisk::engine::ui {

Panel& AddPanel(GameObject& parent, std::string name, Colour colour, float cornerRadius) {
  return parent.AddChild(std::move(name)).AddComponent<Panel>(colour, cornerRadius);
}

Label& AddLabel(GameObject& parent, std::string name, std::string text, float fontSize, Colour colour) {
  return parent.AddChild(std::move(name)).AddComponent<Label>(std::move(text), fontSize, colour);
}

Button& AddButton(GameObject& parent, std::string name, std::string caption, float fontSize) {
  GameObject& object = parent.AddChild(std::move(name));
  Button& button = object.AddComponent<Button>();
  // The caption hangs under the button's own object, not under `parent`, so it belongs to the
  // button's subtree.
  Label& label = AddLabel(object, "Text", std::move(caption), fontSize);
  label.align = TextAlign::kCentre;
  label.verticalAlign = VerticalAlign::kMiddle;
  return button;
}

TextInput& AddTextInput(GameObject& parent, std::string name, std::string placeholder, bool password) {
  TextInput& input = parent.AddChild(std::move(name)).AddComponent<TextInput>(std::move(placeholder));
  // Set afterwards because the constructor takes only the placeholder.
  input.password = password;
  return input;
}

Toggle& AddToggle(GameObject& parent, std::string name, std::string caption, bool isOn, float fontSize) {
  GameObject& object = parent.AddChild(std::move(name));
  // The starting state goes in through the constructor rather than SetIsOn, so no change is
  // reported for it.
  Toggle& toggle = object.AddComponent<Toggle>(isOn);
  AddLabel(object, "Label", std::move(caption), fontSize);  // placed beside the box by Toggle::Layout
  return toggle;
}

ImageView& AddImage(GameObject& parent, std::string name, platform::ImagePtr image) {
  return parent.AddChild(std::move(name)).AddComponent<ImageView>(std::move(image));
}

VerticalList& AddVerticalList(GameObject& parent, std::string name, float spacing) {
  return parent.AddChild(std::move(name)).AddComponent<VerticalList>(spacing);
}

Scrollbar& AddScrollbar(GameObject& parent, std::string name) {
  return parent.AddChild(std::move(name)).AddComponent<Scrollbar>();
}

}  // namespace brisk::engine::ui
