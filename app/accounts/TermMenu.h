#pragma once
// The terms panel of the registration form: shown when the player submits without accepting the
// terms. Accepting switches the form's terms toggle on; either button closes the panel.

#include "engine/Component.h"
#include "engine/Toggle.h"

namespace brisk::app::accounts {

class TermMenu : public engine::Component {
 public:
  engine::Toggle* Terms = nullptr;  // the form's terms toggle. Non-owning.

  // Shows the panel (this component's object).
  void Open();
  // Switches the terms on and closes the panel.
  void Accept();
  // Closes the panel and leaves the toggle as it is.
  void Close();
};

}  // namespace brisk::app::accounts
