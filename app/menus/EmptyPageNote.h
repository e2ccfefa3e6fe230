#pragma once
// Shows a page's "nothing here yet" note only while the page's list is empty, so that the note and
// the first cards never overlap.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace brisk::app::menus {

class EmptyPageNote : public engine::Component {
 public:
  // Wired by the screen; both live as long as the page. Non-owning.
  engine::GameObject* Note = nullptr;
  engine::GameObject* List = nullptr;

 protected:
  void Update() override;
};

}  // namespace brisk::app::menus
