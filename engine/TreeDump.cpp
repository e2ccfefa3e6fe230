// Application::DumpTree: the live object tree as JSON, for scripted sessions and debugging.

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/FadeGroup.h"
#include "engine/Label.h"
#include "engine/Scrollbar.h"
#include "engine/Selectable.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"

namespace brisk::engine {

namespace {

// Builds the node for one object and calls itself for each child, so the JSON nests as the tree
// does. Facts about components go straight onto the object's node; where two components write the
// same key, such as "text", the later one wins.
nlohmann::json DumpObject(const GameObject& object) {
  nlohmann::json node;
  node["name"] = object.Name();
  node["active"] = object.ActiveSelf();
  node["shown"] = object.ActiveInHierarchy();
  // Made as an array up front, so an object without components shows [] rather than null.
  auto components = nlohmann::json::array();
  for (const auto& component : object.Components()) {
    components.push_back(std::string(component->TypeName()));
    if (const auto* label = dynamic_cast<const Label*>(component.get())) node["text"] = label->Text();
    if (const auto* input = dynamic_cast<const TextInput*>(component.get())) {
      node["text"] = input->DisplayText();  // masked for passwords: a dump never shows a secret
      if (input->password) node["password"] = true;
      if (!input->placeholder.empty()) node["placeholder"] = input->placeholder;
    }
    if (const auto* control = dynamic_cast<const Selectable*>(component.get())) {
      // This is the effective state: it can be false while the control's own switch is on, because
      // of a fade group above or an inactive object.
      node["interactable"] = control->IsInteractable();
    }
    if (const auto* toggle = dynamic_cast<const Toggle*>(component.get())) node["isOn"] = toggle->IsOn();
    if (const auto* bar = dynamic_cast<const Scrollbar*>(component.get())) node["value"] = bar->Value();
    if (const auto* fade = dynamic_cast<const FadeGroup*>(component.get())) {
      node["alpha"] = fade->alpha;
      node["blocksRaycasts"] = fade->blocksRaycasts;
    }
  }
  node["components"] = std::move(components);
  auto children = nlohmann::json::array();
  for (const GameObject* child : object.Children()) children.push_back(DumpObject(*child));
  // Leaves carry no "children" key, so a reader must allow for its absence.
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

}  // namespace

std::string Application::DumpTree() const {
  nlohmann::json tree;
  tree["screen"] = currentScreen_;
  auto objects = nlohmann::json::array();
  for (const GameObject* root : Roots()) objects.push_back(DumpObject(*root));
  tree["objects"] = std::move(objects);
  // Indents by two spaces. The library's default object type sorts keys by name, so the order of
  // assignment above does not show in the output.
  return tree.dump(2);
}

}  // namespace brisk::engine
