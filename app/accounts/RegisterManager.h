#pragma once
// The simplest registration hand-over: it carries one e-mail address to "RegisteComplete".

#include <string>

#include "app/core/AppContext.h"
#include "engine/Component.h"
#include "engine/Label.h"

namespace brisk::app {
class LoadScene;
}

namespace brisk::app::accounts {

class RegisterManager : public engine::Component {
 public:
  // `context` must outlive the component.
  explicit RegisterManager(AppContext& context) : context_(context) {}

  std::string UserEmail;
  LoadScene* LS = nullptr;              // the screen switcher. Non-owning.
  engine::Label* ErrorText = nullptr;   // the message line. Non-owning.

  // Logs the address, stores "UserEmail" and fades to "RegisteComplete"; the form's hand-over keys
  // stay as they are.
  void CheckEmail(std::string Email);
  // "Something went wrong please try again".
  void ShowErrorText();

 private:
  AppContext& context_;
};

}  // namespace brisk::app::accounts
